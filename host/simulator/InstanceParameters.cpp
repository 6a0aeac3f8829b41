/*
 * Builds the parameter list of one placed element from three inputs: its definition rows, the
 * user's NAME=VALUE settings, and an environment that supplies the instance number and the
 * temperature. Each definition is first read into a Row. The Resolver then parses every setting
 * into its row, and Build fills each remaining row from its default, evaluating default
 * expressions that may name other rows or _TEMP. Resolution is lazy and recursive, so a default
 * may refer to a later row, and the Resolving state detects cycles. Setting errors surface as
 * SettingError; definition and default errors surface as ParameterError.
 */
#include "simulator/InstanceParameters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "simulator/ExpressionEvaluator.h"
#include "simulator/ParameterValueText.h"

namespace zar::host {
namespace {

// A snapshot of one definition's name, type, flags, default text and description, read once so
// that lookups and default evaluation need not call the definition again.
struct Row {
    IKParamDef* definition = nullptr;
    std::string name;
    int type = IKParamDef::Terminator;
    unsigned flags = 0;
    std::string defaultText;
    std::string description;
};

std::string Narrow(const char16_t* text) { return Utf16ToUtf8(WideView(text)); }

Row Describe(IKParamDef* definition) {
    Row row;
    row.definition = definition;
    const char16_t* text = nullptr;
    // The name, default and description stay empty when their read fails.
    if (SUCCEEDED(definition->GetName(&text))) row.name = Narrow(text);
    definition->GetType(&row.type);
    definition->GetFlags(&row.flags);
    if (SUCCEEDED(definition->GetDefault(&text))) row.defaultText = Narrow(text);
    if (SUCCEEDED(definition->GetDescription(&text))) row.description = Narrow(text);
    return row;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Folds each byte with std::tolower, so characters encoded in several UTF-8 bytes are compared
    // as they stand.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Resolves every row once, a default after the rows it refers to.
class Resolver {
public:
    Resolver(std::string_view elementName, std::vector<Row> rows, const InstanceEnvironment& environment)
        : m_element(elementName),
          m_rows(std::move(rows)),
          m_environment(environment),
          m_values(m_rows.size()),
          m_state(m_rows.size(), State::Pending) {}

    void Set(const ParameterSetting& setting) {
        const int i = Find(setting.name);
        if (i < 0) throw SettingError("element " + m_element + " has no parameter '" + setting.name + "'" + Known());
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        // Before Build runs, Done can only come from an earlier setting, so this catches a
        // duplicate, including the same row named in two letter cases.
        if (m_state[static_cast<std::size_t>(i)] == State::Done)
            throw SettingError("parameter " + row.name + " is set twice");
        // Both bits of the mask must be set, because the masked flags are compared with the whole
        // mask.
        if ((row.flags & IKParamDef::SynthesizedSwitch) == IKParamDef::SynthesizedSwitch)
            throw SettingError("parameter " + row.name + " is set by the element itself, not by the user");
        try {
            m_values[static_cast<std::size_t>(i)] = ParseParameterValue(row.name, row.type, setting.value);
        } catch (const ParameterError& error) {
            // Parse errors are rethrown as SettingError, so the caller sees every setting failure
            // as one kind.
            throw SettingError(error.what());
        }
        m_state[static_cast<std::size_t>(i)] = State::Done;
    }

    std::unique_ptr<HostParameterList> Build() {
        auto list = std::make_unique<HostParameterList>();
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            list->Append(std::make_unique<HostParameter>(m_rows[i].definition, Resolve(static_cast<int>(i))));
        return list;
    }

private:
    enum class State { Pending, Resolving, Done };

    // Exact name first, else the one name that matches in any letter case.
    int Find(std::string_view name) const {
        int found = -1;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].name == name) return static_cast<int>(i);
            if (EqualsNoCase(m_rows[i].name, name)) found = found < 0 ? static_cast<int>(i) : -2;
        }
        return found < 0 ? -1 : found;
    }

    std::string Known() const {
        std::string names;
        for (const Row& row : m_rows) names += (names.empty() ? "" : ", ") + row.name;
        return names.empty() ? " (it has none)" : " (its parameters: " + names + ")";
    }

    // Marking the row Resolving before evaluating it makes a default that reaches itself, such as
    // A defaulting to B+1 and B to A*2, throw instead of recursing forever.
    const ParameterValue& Resolve(int i) {
        const auto index = static_cast<std::size_t>(i);
        if (m_state[index] == State::Resolving)
            throw ParameterError("the default of parameter " + m_rows[index].name + " depends on itself");
        if (m_state[index] == State::Pending) {
            m_state[index] = State::Resolving;
            m_values[index] = Default(m_rows[index]);
            m_state[index] = State::Done;
        }
        return *m_values[index];
    }

    ParameterValue Default(const Row& row) {
        // An element-name row gets its default text followed by the instance number: a default of
        // R with instance 3 gives R3.
        if (row.type == IKParamDef::ElementName)
            return Utf8ToUtf16(row.defaultText + std::to_string(m_environment.instanceNumber));
        if (IsTextType(row.type)) return Utf8ToUtf16(row.defaultText);
        // Any other type that is neither numeric nor text gets an empty number vector, and every
        // numeric read of it then fails.
        if (row.type != IKParamDef::Complex && !IsNumericType(row.type)) return std::vector<double>();

        const std::string expression = DefaultExpression(row);
        // A complex default containing a comma is a literal re,im pair, parsed like a setting
        // rather than evaluated.
        if (row.type == IKParamDef::Complex && expression.find(',') != std::string::npos)
            return ParseParameterValue(row.name, row.type, expression);
        const std::vector<double> numbers = Evaluate(row, expression);
        // Otherwise a complex default is evaluated as a real expression, and each point becomes a
        // value with a zero imaginary part.
        if (row.type == IKParamDef::Complex) {
            std::vector<KComplex> values;
            for (double number : numbers) values.push_back(KComplex{number, 0.0});
            return values;
        }
        // Integer rows require every point to be whole and within 32-bit range: 2.0 passes, while
        // 2.5 or 3e9 throws.
        if (IsIntegerType(row.type))
            for (double number : numbers)
                if (number != std::trunc(number) || number < -2147483648.0 || number > 2147483647.0)
                    throw ParameterError("the default of parameter " + row.name + " is " + NumberText(number) +
                                         ", not an integer");
        return numbers;
    }

    // The default text, or the expression of a conditional default.
    static std::string DefaultExpression(const Row& row) {
        // The expression sits between "[Default=" at the start of the description and the first
        // ']': a description of "[Default=W*2] width" yields W*2.
        if (row.flags & IKParamDef::ConditionalDefault) {
            static constexpr std::string_view kHead = "[Default=";
            const std::size_t end = row.description.find(']');
            if (row.description.rfind(kHead, 0) != 0 || end == std::string::npos)
                throw ParameterError("parameter " + row.name + " has a conditional default without \"[Default=...]\"");
            return row.description.substr(kHead.size(), end - kHead.size());
        }
        // An empty default without the conditional flag means the user must set this row; the
        // error arises only when Build reaches the row unset.
        if (row.defaultText.empty()) throw ParameterError("parameter " + row.name + " has no default; give it a value");
        return row.defaultText;
    }

    // The expression at every sweep point of the rows it refers to.
    std::vector<double> Evaluate(const Row& row, const std::string& expression) {
        try {
            std::map<std::string, std::vector<double>, std::less<>> referred;
            std::size_t points = 1;
            const auto collect = [&](std::string_view name) {
                auto [entry, added] = referred.try_emplace(std::string(name));
                // Each name is resolved once per default, even when the expression uses it several
                // times.
                if (added) entry->second = Numbers(row, name);
                const std::size_t size = entry->second.size();
                if (size > 1 && points > 1 && size != points)
                    throw ParameterError("the default of parameter " + row.name +
                                         " depends on sweeps of different lengths");
                points = std::max(points, size);
                // The first pass evaluates with each name's first point, which yields the value at
                // point 0.
                return entry->second.front();
            };
            std::vector<double> values{EvaluateExpression(expression, collect)};
            for (std::size_t k = 1; k < points; ++k)
                values.push_back(EvaluateExpression(expression, [&](std::string_view name) {
                    const auto& numbers = referred.find(name)->second;
                    // numbers[k] is in range, because the length check allows a vector longer than
                    // one only when its length matches the point count.
                    return numbers.size() == 1 ? numbers.front() : numbers[k];
                }));
            return values;
        } catch (const ExpressionError& error) {
            throw ParameterError("the default of parameter " + row.name + " cannot be evaluated: " + error.what());
        }
    }

    // The numbers of a name in a default: "_TEMP" or another numeric row.
    std::vector<double> Numbers(const Row& referrer, std::string_view name) {
        // _TEMP is matched exactly and gives the environment's temperature as one value, the same
        // at every point.
        if (name == "_TEMP") return {m_environment.temperature};
        const int i = Find(name);
        if (i < 0)
            throw ParameterError("the default of parameter " + referrer.name + " refers to the unknown name " +
                                 std::string(name));
        // Resolving the named row here is what lets a default refer to a later row; a text,
        // complex or empty numeric row is rejected.
        const auto* numbers = std::get_if<std::vector<double>>(&Resolve(i));
        if (!numbers || numbers->empty())
            throw ParameterError("the default of parameter " + referrer.name + " refers to " +
                                 m_rows[static_cast<std::size_t>(i)].name + ", which is not a number");
        return *numbers;
    }

    std::string m_element;
    std::vector<Row> m_rows;
    InstanceEnvironment m_environment;
    std::vector<std::optional<ParameterValue>> m_values;
    std::vector<State> m_state;
};

}  // namespace

// The name runs to the first '=', so the value may itself hold '=': 'a=b=c' sets a to 'b=c'. An
// empty value is kept and left to the parser.
ParameterSetting SplitSetting(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        throw SettingError("'" + std::string(text) + "' is not a parameter setting NAME=VALUE");
    return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::unique_ptr<HostParameterList> BuildInstanceParameters(std::string_view elementName,
                                                           const std::vector<IKParamDef*>& definitions,
                                                           const std::vector<ParameterSetting>& settings,
                                                           const InstanceEnvironment& environment) {
    std::vector<Row> rows;
    for (IKParamDef* definition : definitions) rows.push_back(Describe(definition));
    Resolver resolver(elementName, std::move(rows), environment);
    // All settings are applied before Build, so a default that refers to a set row sees the user's
    // value.
    for (const ParameterSetting& setting : settings) resolver.Set(setting);
    return resolver.Build();
}

std::unique_ptr<HostParameterList> BuildInstanceParameters(IKElementRecord* record,
                                                           const std::vector<ParameterSetting>& settings,
                                                           const InstanceEnvironment& environment) {
    const char16_t* name = nullptr;
    record->GetName(&name);
    const std::string elementName = Narrow(name);
    int count = 0;
    record->GetNumbParams(&count);
    std::vector<IKParamDef*> definitions;
    for (int i = 0; i < count; ++i) {
        IKParamDef* definition = nullptr;
        // An unreadable definition stops the build rather than leaving a gap that would shift the
        // index of every later row.
        if (FAILED(record->GetParamDef(i, &definition)) || !definition)
            throw ParameterError("element " + elementName + ": parameter definition " + std::to_string(i) +
                                 " cannot be read");
        definitions.push_back(definition);
    }
    return BuildInstanceParameters(elementName, definitions, settings, environment);
}

}  // namespace zar::host
