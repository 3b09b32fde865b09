// The built plug-in's dynamic symbols, as `nm -D --defined-only` lists them: the
// three platform entries unmangled, and nothing else but members of
// Orvant::SarnetService.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Symbol {
    std::string mangled;
    std::string demangled;
};

// Gives an empty list when the command cannot be started.
std::vector<std::string> Lines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char buffer[4096];
    std::string line;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        // fgets returns at most 4095 characters at a time, so a longer line, as long mangled names
        // can make, arrives in pieces that are joined until the newline comes.
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    pclose(pipe);
    return lines;
}

// Name of each defined dynamic symbol ("ADDRESS TYPE NAME"), mangled or demangled.
std::vector<std::string> DefinedSymbols(bool demangle) {
    std::vector<std::string> names;
    // The error output of nm is dropped; if nm fails without listing anything, the result is
    // empty, which the test's first assertion reports.
    const std::string command =
        std::string(NM_PATH) + (demangle ? " -C" : "") + " -D --defined-only '" + SARNET_PLUGIN_PATH + "' 2>/dev/null";
    for (const std::string& line : Lines(command)) {
        std::istringstream fields(line);
        std::string address;
        std::string type;
        fields >> address >> type;
        std::string name;
        // Takes the rest of the line, not one word, because demangled names contain spaces, as in
        // "operator=(Orvant::SarnetService const&)".
        std::getline(fields >> std::ws, name);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

TEST(PluginExports, OnlyTheEntriesAndTheServiceClass) {
    const std::vector<std::string> mangled = DefinedSymbols(false);
    const std::vector<std::string> demangled = DefinedSymbols(true);
    ASSERT_FALSE(mangled.empty()) << "nm found no symbols in " << SARNET_PLUGIN_PATH;
    // The loop below pairs both lists by index, so equal sizes are needed before demangled[i] is
    // read.
    ASSERT_EQ(mangled.size(), demangled.size());

    // Looking up the bare names among the mangled ones proves C linkage, since a C++ function
    // would be listed under an encoded name.
    const std::set<std::string> names(mangled.begin(), mangled.end());
    for (const char* entry : {"RegisterMainCategories", "RegisterServiceFuncs", "OV_CleanUp"})
        EXPECT_EQ(names.count(entry), 1u) << entry << " is not exported unmangled";

    std::set<std::string> members;
    for (std::size_t i = 0; i < mangled.size(); ++i) {
        const std::string& name = mangled[i];
        if (name == "RegisterMainCategories" || name == "RegisterServiceFuncs" || name == "OV_CleanUp") continue;
        // rfind with position 0 matches only at the start of the name, so a symbol that merely
        // mentions the class in its parameters still fails.
        EXPECT_EQ(demangled[i].rfind("Orvant::SarnetService::", 0), 0u) << "unexpected export " << demangled[i];
        // Cutting at the first parenthesis drops the parameters, so overloads share one entry:
        // both assignments become "Orvant::SarnetService::operator=", and the count below is 1.
        members.insert(demangled[i].substr(0, demangled[i].find('(')));
    }
    // The two registration members, the three script methods and the two
    // assignments.
    for (const char* member :
         {"Orvant::SarnetService::RegisterMainCategoriesImpl", "Orvant::SarnetService::RegisterServiceFuncsImpl",
          "Orvant::SarnetService::BisectAndRebuildZOKH", "Orvant::SarnetService::CreateBlindFeatureZOKH",
          "Orvant::SarnetService::CreateThroughFeatureZOKH", "Orvant::SarnetService::operator="})
        EXPECT_EQ(members.count(member), 1u) << member << " is not exported";
}

}  // namespace
