/*
 * Runs a parsed script by walking its expression trees. Run takes the statements in order,
 * Evaluate turns a tree into an AllMemb, and Call evaluates the arguments before passing them to a
 * built-in or to a plug-in's dispatcher. Variables stay in m_variables from statement to
 * statement. Script failures leave as ScriptRunError carrying m_line, so Run must set it before
 * evaluating; dispatcher calls go through Guarded, which turns their exceptions into that type.
 */
#include "ScriptInterpreter.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <utility>

#include "AId.h"
#include "ArrayMem.h"
#include "BrepElementIdAdministration.h"
#include "BrepReferenceInterface.h"
#include "CADEntity.h"
#include "CurveSvgWriter.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwFileIO.h"
#include "MemberPTR.h"
#include "OVServiceException.h"
#include "OrvantConstants.h"
#include "Punkt.h"
#include "Real.h"
#include "ScriptErrors.h"
#include "String.h"
#include "Utilities.h"
#include "ValuePrinter.h"

namespace orvant {

using Orvant::AllMemb;
using Orvant::CADEntity;

namespace {

// A path whose extension is ".svg", in any case: `save` draws a picture there.
bool IsSvgPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() != 4) return false;
    std::string lower;
    // tolower is undefined for negative values, which a non-ASCII char can have, hence the cast.
    // PLAN.SVG gives .svg here.
    for (char c : extension) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == ".svg";
}

}  // namespace

ScriptInterpreter::ScriptInterpreter(const RecordingRegistry& registry, std::filesystem::path baseFolder,
                                     std::ostream& out)
    : m_registry(registry), m_baseFolder(std::move(baseFolder)), m_out(out) {}

// Throws in every case, so callers use a pointer right after its null check without returning
// themselves.
void ScriptInterpreter::Fail(const std::string& message) const {
    throw ScriptRunError(message, m_line, kExitScriptError);
}

// Kept apart from Fail for the exit status: 2 for a file problem, 1 for a script error.
void ScriptInterpreter::FailFile(const std::string& message) const {
    throw ScriptRunError(message, m_line, kExitUsageError);
}

// Call evaluates the arguments beforehand, so an error in a nested call does not pass through
// here: in f(load("x")) an unreadable file keeps its own text and exit status 2.
template <class Body>
AllMemb ScriptInterpreter::Guarded(const std::string& name, Body&& call) {
    // The boundary between the host and the plug-in: whatever leaves a call is a
    // script error, never the end of the host.
    try {
        return call();
    } catch (Orvant::OVServiceException* exception) {
        // Owned at once, because Fail throws: the message is copied into the new error before
        // unwinding deletes the exception.
        const std::unique_ptr<Orvant::OVServiceException> owned(exception);
        Fail(owned ? owned->GetMessage() : name + " failed");
    } catch (const std::string& text) {
        Fail(text);
    } catch (const std::exception& exception) {
        Fail(name + " failed: " + exception.what());
    } catch (...) {
        Fail(name + " failed with an unknown exception");
    }
}

void ScriptInterpreter::Run(const Script& script) {
    for (const Statement& statement : script) {
        m_line = statement.line;
        // Platform error texts of the values' own operations (a VOID element of an
        // array, say) are script errors like those of the functions.
        try {
            AllMemb value = Evaluate(statement.expression);
            // Stored only after the whole expression has succeeded, so in a = f(a) the right side
            // reads the old value.
            if (!statement.target.empty()) m_variables[statement.target] = std::move(value);
        } catch (const std::string& text) {
            Fail(text);
        }
    }
}

AllMemb ScriptInterpreter::Evaluate(const Expression& expression) {
    switch (expression.kind) {
        case Expression::Kind::Number:
            return AllMemb(new Orvant::Real(expression.number));
        case Expression::Kind::String:
            return AllMemb(new Orvant::String("", expression.text));
        case Expression::Kind::Void:
            return AllMemb();
        case Expression::Kind::Variable: {
            // A name exists once an earlier statement has assigned it, so a = a as the first line
            // fails.
            const auto it = m_variables.find(expression.text);
            if (it == m_variables.end()) Fail("unknown variable \"" + expression.text + "\"");
            return it->second;
        }
        case Expression::Kind::Point: {
            double xyz[3] = {0.0, 0.0, 0.0};
            // A Point expression must carry three items. Each may be any expression, such as a
            // variable or a call, as long as it gives a Real.
            for (int i = 0; i < 3; ++i) {
                const AllMemb coordinate = Evaluate(expression.items[static_cast<std::size_t>(i)]);
                Orvant::Members* value = coordinate;
                Orvant::Real* real = value != nullptr ? value->GetAsReal(true) : nullptr;
                if (real == nullptr)
                    Fail("a point's coordinates must be numbers, coordinate " + std::to_string(i + 1) + " is " +
                         FormatValue(value));
                xyz[i] = real->GetDouble();
            }
            return AllMemb(new Orvant::Punkt(xyz));
        }
        case Expression::Kind::Array: {
            // An empty item list gives an empty array. The MemberPTR holds the array while the
            // items are evaluated in order, since evaluating one can throw.
            const Orvant::MemberPTR<Orvant::ArrayMem> array(new Orvant::ArrayMem(""));
            for (const Expression& item : expression.items) array->InsertMember(Evaluate(item));
            return array;
        }
        case Expression::Kind::Call:
            return Call(expression);
        case Expression::Kind::Index:
            return Element(Evaluate(expression.items[0]), Evaluate(expression.items[1]));
    }
    // Reached only for a kind outside the enumeration, as every case above returns or throws.
    Fail("unknown expression");
}

// Gives one element of an array, counted from 0. With 3 elements, index 2 is accepted, 2.5 is no
// whole number and 3 is out of range.
AllMemb ScriptInterpreter::Element(const AllMemb& indexed, const AllMemb& index) {
    Orvant::Members* value = indexed;
    Orvant::ArrayMem* array = value != nullptr ? value->GetAsArray(true) : nullptr;
    if (array == nullptr) Fail("only an array can be indexed, not " + FormatValue(value));
    Orvant::Members* position = index;
    Orvant::Real* real = position != nullptr ? position->GetAsReal(true) : nullptr;
    // NaN fails here because it is unequal to itself; an infinity equals its own floor and is left
    // to the range check.
    if (real == nullptr || real->GetDouble() != std::floor(real->GetDouble()))
        Fail("an index must be a whole number, not " + FormatValue(position));
    const double i = real->GetDouble();
    // Compared as doubles, so a value like 1e300 is refused before the cast to int32, where it
    // would not fit.
    if (i < 0 || i >= array->NofElements())
        Fail("index " + FormatValue(position) + " out of range: the array has " + std::to_string(array->NofElements()) +
             " elements");
    return AllMemb(array->GetMember(static_cast<std::int32_t>(i)));
}

AllMemb ScriptInterpreter::Call(const Expression& call) {
    Arguments args;
    args.reserve(call.items.size());
    // Arguments are evaluated from left to right and before the name is looked up, so a print
    // among them takes effect even if the function turns out to be unknown.
    for (const Expression& item : call.items) args.push_back(Evaluate(item));
    const std::string& name = call.text;
    // Built-in names come first: a plug-in function called load could not be reached from a
    // script.
    if (name == "load") return Load(args);
    if (name == "save") return Save(args);
    if (name == "print") return Print(args);
    if (name == "faces") return ElementIds(args, "faces", true);
    if (name == "edges") return ElementIds(args, "edges", false);
    if (name == "type") return Type(args);
    if (name == "category") return Category(args);
    const Orvant::RegisteredFunction* function = m_registry.Find(name);
    if (function == nullptr) Fail("unknown function \"" + name + "\"");
    return CallRegistered(*function, name, args);
}

AllMemb ScriptInterpreter::CallRegistered(const Orvant::RegisteredFunction& function, const std::string& name,
                                          Arguments& args) {
    // A count of 0 or more is exact, a negative one is an upper limit: 2 takes exactly two
    // arguments, -3 takes none to three.
    const std::int32_t count = function.record->argumentCount;
    const std::size_t given = args.size();
    if (count >= 0 && given != static_cast<std::size_t>(count))
        Fail(name + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", " +
             std::to_string(given) + " given");
    // Widened to 64 bits before negating, because the smallest 32-bit value has no positive
    // counterpart.
    if (count < 0 && given > static_cast<std::size_t>(-static_cast<std::int64_t>(count)))
        Fail(name + " takes at most " + std::to_string(-static_cast<std::int64_t>(count)) + " arguments, " +
             std::to_string(given) + " given");
    // The side bodies that the host's reference interface lends a call (the
    // bisection workers measure them) are the host's to free once the call is over,
    // also when it failed: the plug-in keeps none of them.
    struct ReleaseSideBodies {
        ~ReleaseSideBodies() {
            if (Orvant::BrepReferenceInterface* reference = Orvant::BrepReferenceInterface::GetInstance(false))
                reference->ReleaseSideBreps();
        }
    } release;
    // The result is built, or the error thrown, before release is destroyed, so the side bodies
    // last for the whole call.
    return Guarded(name, [&] { return function.dispatcher(nullptr, function.record->functionId, args); });
}

// Built-ins call this before they index args, which would otherwise be read past its end.
void ScriptInterpreter::CheckCount(const char* name, const Arguments& args, std::size_t count) const {
    if (args.size() != count)
        Fail(std::string(name) + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", " +
             std::to_string(args.size()) + " given");
}

std::string ScriptInterpreter::TextArgument(const char* name, const AllMemb& value) const {
    Orvant::Members* members = value;
    const Orvant::String* text = members != nullptr ? members->GetAsString(true) : nullptr;
    if (text == nullptr)
        Fail(std::string(name) + ": a file name (string) expected, " + FormatValue(members) + " given");
    return text->GetVal();
}

CADEntity& ScriptInterpreter::EntityArgument(const char* name, const AllMemb& value) const {
    Orvant::Members* members = value;
    const Orvant::AId* id = members != nullptr ? members->GetAsAId(true) : nullptr;
    if (id == nullptr) Fail(std::string(name) + ": an entity id expected, " + FormatValue(members) + " given");
    CADEntity* entity = CADEntity::GetFromId(id->GetId(), false, true);
    if (entity == nullptr) Fail(std::string(name) + ": no entity " + FormatValue(members));
    return *entity;
}

std::filesystem::path ScriptInterpreter::Resolve(const std::string& fileName) const {
    const std::filesystem::path path(fileName);
    // With base folder /work, out/a.svg becomes /work/out/a.svg.
    return path.is_absolute() ? path : m_baseFolder / path;
}

AllMemb ScriptInterpreter::Load(const Arguments& args) {
    CheckCount("load", args, 1);
    const std::string path = Resolve(TextArgument("load", args[0])).string();
    IwContext& context = Orvant::Utilities::m_globalContext;
    IwBrep* brep = nullptr;
    // Held by a unique_ptr because FailFile throws and a B-rep model leaves the array unused; only
    // the curve path gives it up.
    std::unique_ptr<IwTA<IwCurve*>> curves(new (context) IwTA<IwCurve*>(context));
    std::string errorText;
    if (IwReadModelFile(context, path, brep, *curves, errorText) != IW_SUCCESS)
        FailFile(errorText.empty() ? "Cannot read \"" + path + "\"" : errorText);
    // A B-rep takes precedence; a model read without one becomes a curve array entity.
    if (brep != nullptr) return AllMemb(CADEntity::CreateCADEntity(brep, Orvant::AbstractCADEntity::TypeBrep, nullptr));
    return AllMemb(CADEntity::CreateCADEntity(curves.release(), Orvant::AbstractCADEntity::TypeCurves, nullptr));
}

AllMemb ScriptInterpreter::Save(const Arguments& args) {
    CheckCount("save", args, 2);
    CADEntity& entity = EntityArgument("save", args[0]);
    const std::string path = Resolve(TextArgument("save", args[1])).string();
    std::string errorText;
    IwStatus status = IW_ERR_BAD_ARGUMENT;
    const bool picture = IsSvgPath(path);
    // The type of the kernel object picks the writer, and for curves the extension then chooses
    // between picture and curve file. A B-rep with an .svg name is refused before anything is
    // written.
    if (const auto* brep = dynamic_cast<const IwBrep*>(entity.GetKernelEntity())) {
        if (picture)
            Fail("save: a picture (.svg) can be drawn of a curve array only, not of B-rep #" +
                 std::to_string(entity.GetNumber()));
        status = IwWriteBrepFile(*brep, path, errorText);
    } else if (const auto* curves = dynamic_cast<const IwTA<IwCurve*>*>(entity.GetKernelEntity())) {
        status =
            picture ? Orvant::WriteCurvesSvg(*curves, path, errorText) : IwWriteCurvesFile(*curves, path, errorText);
    } else
        Fail("save: entity #" + std::to_string(entity.GetNumber()) + " is neither a B-rep nor a curve array");
    // A failed write ends with status 2, while a wrong kind of entity above ends with 1.
    if (status != IW_SUCCESS) FailFile(errorText.empty() ? "Cannot write \"" + path + "\"" : errorText);
    return AllMemb();
}

AllMemb ScriptInterpreter::Print(const Arguments& args) {
    CheckCount("print", args, 1);
    m_out << FormatValue(args[0]) << '\n';
    // Gives VOID, so x = print(1) stores VOID in x.
    return AllMemb();
}

AllMemb ScriptInterpreter::ElementIds(const Arguments& args, const char* name, bool faces) {
    CheckCount(name, args, 1);
    CADEntity& entity = EntityArgument(name, args[0]);
    const auto* brep = dynamic_cast<const IwBrep*>(entity.GetKernelEntity());
    if (brep == nullptr)
        Fail(std::string(name) + ": entity #" + std::to_string(entity.GetNumber()) + " is not a B-rep");
    const Orvant::BrepElementIdAdministration& ids = Orvant::BrepElementIdAdministration::GetInstance();
    const Orvant::MemberPTR<Orvant::ArrayMem> array(new Orvant::ArrayMem(""));
    if (faces) {
        IwTA<IwFace*> list;
        brep->GetFaces(list);
        // Ids become Reals so that scripts can print them and pass them on like other numbers. The
        // array keeps the order of the kernel's list and is empty when the list is.
        for (ULONG i = 0; i < list.GetSize(); ++i) array->InsertMember(new Orvant::Real(ids.GetElementId(list[i])));
    } else {
        IwTA<IwEdge*> list;
        brep->GetEdges(list);
        for (ULONG i = 0; i < list.GetSize(); ++i) array->InsertMember(new Orvant::Real(ids.GetElementId(list[i])));
    }
    return array;
}

AllMemb ScriptInterpreter::Type(const Arguments& args) {
    CheckCount("type", args, 1);
    return AllMemb(new Orvant::Real(EntityArgument("type", args[0]).GetEntityType()));
}

AllMemb ScriptInterpreter::Category(Arguments& args) {
    CheckCount("category", args, 1);
    // The query is told by its special function id, not by a particular function, so any
    // registration's dispatcher will do. The record's argument count is not consulted, as it
    // describes that function and not the query.
    const Orvant::RegisteredFunction* function = m_registry.Any();
    if (function == nullptr) Fail("category: the plug-in registered no functions");
    return Guarded("category", [&] { return function->dispatcher(nullptr, kCategoryNameQuery, args); });
}

}  // namespace orvant
