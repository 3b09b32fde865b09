// The built plug-in as the platform sees it: loaded with dlopen, its exports, the
// registration its loading made, and calls through its own dispatcher.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ArrayMem.h"
#include "MemberPTR.h"
#include "Registry.h"
#include "ScriptValues.h"
#include "Unknown.h"

using namespace Orvant;
using namespace testvalues;

namespace {

// A name's position is its function id: the tests below compare record i with entry i and its
// functionId with i. Adding or moving a function means changing this list in step, along with the
// counts of 11.
const char* const kFunctionNames[] = {"ZOKH_GetRotationalContour", "ZOKH_GetRotationalContourOfEnts",
                                      "ZOKH_ConvertToLineAndArcs", "ZOKH_ConvertToLineAndArcsRevolved",
                                      "ZOKH_GetLcsOfPlanarCurve",  "ZOKH_DetectHoleInBrep",
                                      "ZOKH_RemoveHoleInBrep",     "ZOKH_DetectRevolveDuplicate",
                                      "ZOKH_BisectAndRebuild",     "ZOKH_CreateBlindFeature",
                                      "ZOKH_CreateThroughFeature"};

using RegisterMainCategoriesFn = void (*)(ArrayMem*);
using RegisterServiceFuncsFn = void (*)(const Registry&);
using CleanUpFn = void (*)();

// Takes the place of the platform's registry and keeps what the plug-in hands over, in the order
// of the calls. It stores the record pointers rather than copies, so they are good only while the
// plug-in that owns the records stays loaded.
class RecordingRegistry : public Registry {
  public:
    void RegisterFunction(const ServiceFunctionRecord* record, ServiceDispatcher dispatcher) const override {
        received.push_back({record, dispatcher});
    }
    // Mutable because RegisterFunction is const and the plug-in's entry receives its registry as a
    // const reference.
    mutable std::vector<RegisteredFunction> received;
};

// The plug-in, loaded once for the whole test program and never unloaded (its
// records stay in the process-wide table).
struct Plugin {
    void* handle = nullptr;
    std::size_t registrationsBeforeLoad = 0;
    std::vector<RegisteredFunction> fromLoad;  // what loading registered
};

// The static is filled by the first call, whichever test makes it, so tests can run alone or in
// any order and still share one load. A failed load is kept too: `handle` is then null, which is
// why each test asserts it before anything else.
const Plugin& LoadedPlugin() {
    static const Plugin plugin = [] {
        Plugin p;
        // The count has to be taken before dlopen, since the library registers its functions while
        // it loads. With 2 records before and 13 after, `fromLoad` gets those at indices 2 to 12.
        p.registrationsBeforeLoad = Registry::DefaultRegistrations().size();
        // RTLD_NOW resolves every function symbol here, so an unresolved one gives a null handle
        // now instead of stopping the program at a later call. RTLD_LOCAL keeps the plug-in's
        // symbols out of the lookup for other libraries.
        p.handle = dlopen(SARNET_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        const std::vector<RegisteredFunction> all = Registry::DefaultRegistrations();
        p.fromLoad.assign(all.begin() + static_cast<std::ptrdiff_t>(p.registrationsBeforeLoad), all.end());
        return p;
    }();
    return plugin;
}

// Looks up an exported entry by its unmangled name and gives null when there is none. The cast is
// unchecked, so F must match the entry's real signature. On Linux a null handle means a search of
// the whole program, so the load must have been asserted first.
template <class F>
F Entry(const char* name) {
    return reinterpret_cast<F>(dlsym(LoadedPlugin().handle, name));
}

// One record is enough, because all eleven carry the same dispatcher, as the registration tests
// check. If nothing was registered, at(0) throws and the calling test fails.
ServiceDispatcher PluginDispatcher() {
    RecordingRegistry registry;
    Entry<RegisterServiceFuncsFn>("RegisterServiceFuncs")(registry);
    return registry.received.at(0).dispatcher;
}

// The plug-in's dynamic symbols that it defines, as `nm -D --defined-only` lists them.
std::vector<std::string> DefinedDynamicSymbols() {
    std::vector<std::string> symbols;
    const std::string command = std::string("nm -D --defined-only ") + SARNET_PLUGIN_PATH;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty list stands for failure, here and when nm itself prints nothing; the caller asserts
    // that the list is not empty, so the export check cannot pass without having looked at a
    // symbol.
    if (pipe == nullptr) return symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // The name is the last field of a line: "0000000000001139 T OV_CleanUp" gives
        // "OV_CleanUp".
        const std::size_t lastSpace = text.rfind(' ');
        symbols.push_back(lastSpace == std::string::npos ? text : text.substr(lastSpace + 1));
    }
    pclose(pipe);
    return symbols;
}

}  // namespace

TEST(Plugin, LoadsAndExportsOnlyItsEntriesAndTheServiceClass) {
    ASSERT_NE(LoadedPlugin().handle, nullptr) << dlerror();
    EXPECT_NE(Entry<RegisterMainCategoriesFn>("RegisterMainCategories"), nullptr);
    EXPECT_NE(Entry<RegisterServiceFuncsFn>("RegisterServiceFuncs"), nullptr);
    EXPECT_NE(Entry<CleanUpFn>("OV_CleanUp"), nullptr);
    // dlsym on a handle also searches the libraries the plug-in depends on, so null means that
    // none of them defines the table either.
    EXPECT_EQ(dlsym(LoadedPlugin().handle, "OrvantProcessSlots"), nullptr);  // the host's table is used

    const std::vector<std::string> symbols = DefinedDynamicSymbols();
    ASSERT_FALSE(symbols.empty()) << "nm -D gave no symbols";
    std::set<std::string> entries;
    for (const std::string& symbol : symbols) {
        SCOPED_TRACE(symbol);
        const bool isEntry =
            symbol == "RegisterMainCategories" || symbol == "RegisterServiceFuncs" || symbol == "OV_CleanUp";
        if (isEntry) entries.insert(symbol);
        // The mangled prefix stands for members of Orvant::SarnetService, and rfind from position
        // 0 tests only the start of the name. A const member (_ZNK) or a vtable (_ZTV) has another
        // prefix and would fail here.
        EXPECT_TRUE(isEntry || symbol.rfind("_ZN6Orvant13SarnetService", 0) == 0);
    }
    // The loop only rejects strangers; this count shows that all three entries were really listed.
    EXPECT_EQ(entries.size(), 3u);
}

TEST(Plugin, LoadingRegisteredTheElevenFunctionsWithTheDefaultRegistry) {
    const Plugin& plugin = LoadedPlugin();
    ASSERT_NE(plugin.handle, nullptr);
    // Fatal on a mismatch, since the loop indexes all eleven records.
    ASSERT_EQ(plugin.fromLoad.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_STREQ(plugin.fromLoad[i].record->name, kFunctionNames[i]);
        EXPECT_EQ(plugin.fromLoad[i].record->functionId, static_cast<std::int32_t>(i));
        // With one dispatcher for all functions, the id passed to it is the only thing that
        // selects a handler.
        EXPECT_EQ(plugin.fromLoad[i].dispatcher, plugin.fromLoad[0].dispatcher);
    }
    // The dispatcher lives in the plug-in.
    Dl_info info{};
    // dladdr names the loaded file that contains an address and returns 0 when no file does.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(plugin.fromLoad[0].dispatcher), &info), 0);
    EXPECT_NE(std::string(info.dli_fname).find("sarnetservice"), std::string::npos);
}

TEST(Plugin, RegistrationEntriesServeEveryCall) {
    ASSERT_NE(LoadedPlugin().handle, nullptr);
    const std::size_t defaultBefore = Registry::DefaultRegistrations().size();
    // The second round shows that the entry keeps no "already registered" state: a fresh registry
    // again receives the full list, in the same order.
    for (int round = 0; round < 2; ++round) {
        RecordingRegistry registry;
        Entry<RegisterServiceFuncsFn>("RegisterServiceFuncs")(registry);
        ASSERT_EQ(registry.received.size(), 11u);
        for (std::size_t i = 0; i < 11; ++i) {
            EXPECT_STREQ(registry.received[i].record->name, kFunctionNames[i]);
            EXPECT_EQ(registry.received[i].dispatcher, LoadedPlugin().fromLoad[0].dispatcher);
        }
    }
    EXPECT_EQ(Registry::DefaultRegistrations().size(), defaultBefore);  // a registry of its own was used

    const std::int64_t liveBefore = Unknown::LiveObjects();
    {
        // The inner block releases the array before the objects are counted again, so any surplus
        // left is a leak from the calls. The entry gets a raw pointer while `categories` keeps its
        // hold on the array.
        MemberPTR<ArrayMem> categories(new ArrayMem(""));
        Entry<RegisterMainCategoriesFn>("RegisterMainCategories")(&*categories);
        ASSERT_EQ(categories->NofElements(), 1);
        EXPECT_EQ(Describe(categories->GetMember(0)),
                  "Array[String \"Sarnet Functions\", Real -1, String \"Sarnet_Functions\"]");
        // The library stays loaded after this call, and tests that run later still dispatch
        // through it.
        Entry<CleanUpFn>("OV_CleanUp")();
    }
    EXPECT_EQ(Unknown::LiveObjects(), liveBefore);
}

// Calls through the plug-in's dispatcher: values made here, read and answered there.
TEST(Plugin, DispatcherChecksReadsAndReachesEveryHandler) {
    ASSERT_NE(LoadedPlugin().handle, nullptr);
    const ServiceDispatcher dispatch = PluginDispatcher();
    const AllMemb lcs = Arr({Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0)});
    // The frame handler is the one that works already; any error of its own will do.
    const std::string kAnyServiceError = "service: ... [sarnet]";
    // A marker, never a text to match in full: the loop below recognises it and then checks only
    // the start "service: " and the "[sarnet]" tag.
    struct Row {
        const char* what;
        std::int32_t id;
        std::vector<AllMemb> args;
        std::string outcome;
    };
    // Each row is one call: function id, arguments and the outcome as text. Outcomes beginning
    // "service: " come from a handler, while wrong counts and most wrong types are refused with
    // "error: " first. Ids 11 and -2 lie just outside the known range of -1 to 10 and answer VOID.
    // Id -1 asks for a category's name, and its argument -1 is the number RegisterMainCategories
    // gave above.
    const std::vector<Row> rows = {
        {"contour of no entity, six arguments",
         0,
         {Id(1), Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), Num(0.5), Num(0.01)},
         "service: Entity not found [sarnet]"},
        {"contour of no entities, eight",
         1,
         {Arr({Id(1)}), Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), Num(0.5), Num(0.01), Num(7), Num(0.1)},
         "service: Entity not found [sarnet]"},
        {"contour of an empty array",
         1,
         {Arr({}), Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), Num(0.5), Num(0.01)},
         "returns VOID"},
        {"contour, five",
         0,
         {Id(1), Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), Num(0.5)},
         "error: Wrong number of arguments: 5 given, 6 to 8 expected"},
        {"lines and arcs of no entity", 2, {Id(4), Num(0.1), lcs}, "service: Not a curves array [sarnet]"},
        {"lines and arcs revolved of no entity",
         3,
         {Id(4), Num(0.1), lcs, Num(1), Num(0), Num(0)},
         "service: Not a curves array [sarnet]"},
        {"lines and arcs with an lcs that is no array reaches the handler",
         2,
         {Id(4), Num(0.1), Num(1)},
         "error: Uninitialized MemberPTR"},
        {"frame reaches its handler, which refuses an unknown id", 4, {Id(7)}, kAnyServiceError},
        {"frame, three", 4, {Id(7), Num(0), Num(0)}, "error: Wrong number of arguments: 3 given, 1 to 2 expected"},
        {"frame of a number", 4, {Num(7)}, "error: Type error: Id expected but Real given"},
        {"detect hole of no entity", 5, {Id(9), Arr({Num(1)})}, "returns VOID"},
        {"detect hole, faces no array", 5, {Id(9), Num(1)}, "error: Type error: Array expected but Real given"},
        {"remove hole of no entity", 6, {Id(9), Arr({})}, "returns VOID"},
        {"duplicates of no entity",
         7,
         {Arr({Id(1)}), Arr({Pt(0, 0, 0), Pt(0, 0, 1)})},
         "service: Entity not found at index 0 [sarnet]"},
        {"duplicates of nothing", 7, {Arr({}), Arr({Pt(0, 0, 0), Pt(0, 0, 1)})}, "returns Array[Array[], Array[]]"},
        {"duplicates without an axis",
         7,
         {Arr({Id(1)})},
         "error: Wrong number of arguments: 1 given, exactly 2 expected"},
        {"bisect of no entity", 8, {Id(3), Num(17), Arr({}), Str("a"), Str("b")}, "returns Array[]"},
        {"blind of no entity", 9, {Id(3), Arr({})}, "returns Array[]"},
        {"through with empty loops", 10, {Id(3), Arr({}), Arr({})}, "returns Array[]"},
        {"through, two", 10, {Id(3), Arr({})}, "error: Wrong number of arguments: 2 given, exactly 3 expected"},
        {"id 11", 11, {}, "returns VOID"},
        {"id -2", -2, {Num(1)}, "returns VOID"},
        {"category name", -1, {Num(-1)}, "returns String \"Sarnet_Functions\""},
        {"unknown category", -1, {Num(-5)}, "returns VOID"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The arguments live in the table for the whole loop and the outcome is plain text, so the
        // count must return to this value after every row. That covers the failing calls too,
        // where exceptions and half-read arguments have to be released.
        const std::int64_t liveBefore = Unknown::LiveObjects();
        const std::string outcome = Outcome(dispatch, row.id, row.args);
        if (row.outcome == kAnyServiceError) {
            EXPECT_EQ(outcome.rfind("service: ", 0), 0u) << outcome;
            EXPECT_NE(outcome.find(" [sarnet]"), std::string::npos) << outcome;
        } else {
            EXPECT_EQ(outcome, row.outcome);
        }
        EXPECT_EQ(Unknown::LiveObjects(), liveBefore);
    }
}
