/*
 * Turns table columns into values of a requested unit. GetTableColumnInfo reads a header into
 * kind, unit and multiplier, a KDataConverter is set from that unit and the target, and each row's
 * cell passes through it. A complex read also looks at the next column, and AssignComplexRoles
 * gives the two columns their roles, possibly swapped or alone; each role then gets its own
 * converter, and the phase gets an angle converter. Any error stops the read, with a message that
 * numbers rows and columns from 1.
 */
#include "Simulate/TabularDataImport.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "Simulate/KDataConverter.h"
#include "platform/text.h"
#include "utility/FormatToString.h"

namespace {

// Both converters of a complex read share this text; its %d receives the column number counted
// from 1.
constexpr const char* kComplexScaleFailure = "Data units could not be interpreted for column %d";

// One column as a reader sees it; an absent column (no such column, or one
// that the pair does not use) has no unit and is never read.
struct ColumnInfo {
    int index = -1;  // -1: absent
    ColumnKind kind = CK_None;
    int unit = PU_None;
    UnitMultiplier mult = UMT_None;

    bool Present() const { return index >= 0; }
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

ColumnKind KindOfKeyword(std::string_view keyword) {
    static constexpr std::string_view kKeywords[] = {"RE", "IM", "MAG", "PHS", "SCALAR"};
    // A keyword's position plus one is its ColumnKind: "MAG" at index 2 gives 3, CK_Mag. This list
    // must therefore keep the enum's order.
    for (int i = 0; i < 5; ++i)
        if (EqualsIgnoringCase(keyword, kKeywords[i])) return static_cast<ColumnKind>(i + 1);
    return CK_None;
}

bool ReadColumnInfo(IKTabularData* table, int col, ColumnInfo& info) {
    info.index = col;
    return GetTableColumnInfo(table, col, info.kind, info.unit, info.mult);
}

// Sets converter for target from a column's unit; on failure the message
// names the column (counted from 1). scaleFailure has one %d for it.
bool SetTargetConverter(KDataConverter& converter, int target, const ColumnInfo& column, double impedance,
                        const char* scaleFailure, std::string& error) {
    const int number = column.index + 1;
    const auto incompatible = [&](const char* with) {
        FormatToString(error, "Column %d units (%s,%s) incompatible with %s", number,
                       GetUnitTypeName(ParamUnitToUnitType(column.unit)), GetUnitMultiplierName(column.mult), with);
        return false;
    };
    // An angle target needs an angle multiplier, and voltage and the power family convert through
    // impedance. Any other target scales the column's own unit type. Messages number the column
    // from 1, so index 0 is column 1.
    switch (target) {
    case PU_Angle:
        if (converter.SetAngle(column.mult)) return true;
        FormatToString(error, "Column %d must be angles", number);
        return false;
    case PU_Voltage:
        return converter.SetToVoltage(column.unit, column.mult, impedance) || incompatible("voltage");
    case PU_Power:
    case PU_PowerLog:
    case PU_PowerOther:
    case PU_dB:
        return converter.SetToPower(column.unit, column.mult, impedance) || incompatible("power");
    default:
        if (converter.SetScale(ParamUnitToUnitType(column.unit), column.mult, 10.0, 0.0, 0.0)) return true;
        FormatToString(error, scaleFailure, number);
        return false;
    }
}

bool ReadColumnCount(IKTabularData* table, int col, int& count, std::string& error) {
    if (!table || FAILED(table->GetNumberCols(&count))) {
        FormatToString(error, "IKTabularData::GetNumberCols() failed!");
        return false;
    }
    // A negative col passes here. GetTableColumnInfo refuses it next, so the caller reports the
    // column-information message instead.
    if (col >= count) {
        FormatToString(error, "Need at least %d data columns", col);
        return false;
    }
    return true;
}

bool ReadRowCount(IKTabularData* table, int& rows, std::string& error) {
    // A negative count from the table counts as a failed call, so rows can safely size a vector.
    if (FAILED(table->GetNumberRows(&rows)) || rows < 0) {
        FormatToString(error, "IKTabularData::GetNumberRows() failed!");
        return false;
    }
    return true;
}

// Reads the value at row of a present column into value; an absent column
// leaves value as it is. A failed read is an error, never a stale value.
bool ReadCell(IKTabularData* table, int row, const ColumnInfo& column, double& value, std::string& error) {
    // For example, b keeps 0.0 on every row when a complex pair has no second column.
    if (!column.Present() || SUCCEEDED(table->GetValue(row, column.index, &value))) return true;
    FormatToString(error, "IKTabularData::GetValue() failed at row %d, column %d", row + 1, column.index + 1);
    return false;
}

// Which columns of a pair hold the real part or magnitude (primary) and the
// imaginary part or phase (secondary).
struct ComplexColumns {
    ColumnInfo primary;
    ColumnInfo secondary;
    bool polar = false;
};

// Kinds of the pair (first, second), decided as the headers say and completed;
// false with the message when the pair does not make one complex value.
bool AssignComplexRoles(ColumnInfo first, ColumnInfo second, int flags, ComplexColumns& roles, std::string& error) {
    // c is the first column's index; messages name this column c + 1 and its partner c + 2.
    const int c = first.index;
    // With kUnlabelledIsScalar, headers (none, RE) make the first column a scalar. It is read
    // alone, and the RE column is left for the next call.
    if ((flags & kUnlabelledIsScalar) && first.kind == CK_None && second.kind != CK_Phase) first.kind = CK_Scalar;
    // A scalar column stands alone: a column dropped from the pair is not
    // read but keeps its kind for the rules below. An unlabelled column
    // before a phase is its magnitude.
    if (first.kind == CK_Scalar) {
        second = ColumnInfo{-1, second.kind};
    } else if (second.kind == CK_Scalar) {
        // With headers (none, SCALAR), the first column is read alone as a real value and next
        // becomes c + 1.
        second = ColumnInfo{-1, CK_Scalar};
    } else if (second.kind == CK_Phase && first.kind == CK_None) {
        first.kind = CK_Mag;
    }
    // After this, (none, IM) and (none, none) both become (RE, IM).
    CompleteColumnPairKinds(first.kind, second.kind);

    const auto pairError = [&](const char* format, int a, int b) {
        FormatToString(error, format, a, b);
        return false;
    };
    // The pair's columns, kept in place or swapped; a missing partner stays absent.
    const auto assign = [&](const ColumnInfo& primary, const ColumnInfo& secondary, bool polar) {
        roles = ComplexColumns{primary, secondary, polar};
        return true;
    };
    const ColumnInfo none;
    // A labelled first column needs its matching partner. IM-first and PHS-first pairs are
    // swapped, so primary always holds the real part or the magnitude.
    switch (first.kind) {
    case CK_None:
        if (second.kind == CK_Mag) return pairError("Column %d is mag, column %d must be phase or scalar", c + 2, c + 1);
        // An unlabelled first column with any partner other than MAG is read alone as a real
        // value.
        return assign(first, none, false);
    case CK_Real:
        if (second.kind != CK_Imag) return pairError("Column %d is real, column %d must be imag", c + 1, c + 2);
        return assign(first, second, false);
    case CK_Imag:
        if (second.kind != CK_Real) return pairError("Column %d is imag, column %d must be real", c + 1, c + 2);
        return assign(second, first, false);
    case CK_Mag:
        // With kMagnitudeMayStandAlone, a MAG column with no column after it is allowed and is
        // read at phase 0.
        if (second.kind != CK_Phase && !((flags & kMagnitudeMayStandAlone) && !second.Present()))
            return pairError("Column %d is mag, column %d must be phase", c + 1, c + 2);
        return assign(first, second, true);
    case CK_Phase:
        if (second.kind != CK_Mag) return pairError("Column %d is phase, column %d must be mag", c + 1, c + 2);
        return assign(second, first, true);
    case CK_Scalar:
        return assign(first, none, false);
    }
    return false;
}

}  // namespace

// Reads the header's three texts, converts them from UTF-16 to UTF-8, and maps the keyword to a
// kind and the unit texts to a parameter unit code. A failed call or an out-of-range col gives
// false and leaves the outputs unset.
bool GetTableColumnInfo(IKTabularData* table, int col, ColumnKind& kind, int& unit, UnitMultiplier& mult) {
    int count = 0;
    if (!table || FAILED(table->GetNumberCols(&count)) || col < 0 || col >= count) return false;
    int reserved = 0;
    const char16_t* keyword = nullptr;
    const char16_t* multText = nullptr;
    const char16_t* unitText = nullptr;
    if (FAILED(table->GetColumnHeader(col, &reserved, &keyword, &multText, &unitText))) return false;
    // Any keyword other than the five gives CK_None.
    kind = KindOfKeyword(Utf16ToUtf8(WideView(keyword)));
    // Unit texts that do not parse leave both at none.
    UnitType type = UT_None;
    mult = UMT_None;
    ParseUnitStrings(Utf16ToUtf8(WideView(unitText)), Utf16ToUtf8(WideView(multText)), type, mult);
    unit = UnitTypeToParamUnit(type);
    // An unlabelled column whose unit text parses as an angle becomes PHS. AssignComplexRoles then
    // takes an unlabelled column before it as its magnitude.
    if (kind == CK_None && unit == PU_Angle) kind = CK_Phase;
    return true;
}

void CompleteColumnPairKinds(ColumnKind& first, ColumnKind& second) {
    if (first == CK_None && second == CK_None) {
        first = CK_Real;
        second = CK_Imag;
        return;
    }
    // The lambda runs in both directions, so either position may be the unlabelled one. Beside
    // MAG, PHS or SCALAR, an unlabelled column stays unlabelled.
    const auto complete = [](ColumnKind& unlabelled, ColumnKind other) {
        if (unlabelled != CK_None) return;
        if (other == CK_Real) unlabelled = CK_Imag;
        else if (other == CK_Imag) unlabelled = CK_Real;
    };
    complete(first, second);
    complete(second, first);
}

// This judges by header kinds only. The flags of ReadComplexTableColumn are not applied, so its
// answer can differ from the next that reader gives.
bool GetNextComplexColumn(IKTabularData* table, int col, int& next) {
    int count = 0;
    if (!table || FAILED(table->GetNumberCols(&count))) return false;
    ColumnInfo first, second;
    if (!ReadColumnInfo(table, col, first)) return false;
    const bool pair = col + 1 < count;
    if (pair && !ReadColumnInfo(table, col + 1, second)) return false;
    // With 4 columns, col 3 is the last column, so next is 4. RE and IM headers at col 1 and 2
    // give 3.
    next = (pair && first.kind != CK_Scalar && second.kind != CK_Scalar) ? col + 2 : col + 1;
    return true;
}

bool ReadRealTableColumn(IKTabularData* table, int col, int target, double impedance, std::vector<double>& values,
                         std::string& error) {
    // Both outputs are cleared first. Once the row count is read, a failure leaves values holding
    // rows entries: zeros, or converted values up to the failing cell.
    values.clear();
    error.clear();
    int count = 0;
    if (!ReadColumnCount(table, col, count, error)) return false;
    ColumnInfo column;
    if (!ReadColumnInfo(table, col, column)) {
        FormatToString(error, "Could not determine column %d information", col + 1);
        return false;
    }
    int rows = 0;
    if (!ReadRowCount(table, rows, error)) return false;
    values.assign(static_cast<std::size_t>(rows), 0.0);
    KDataConverter converter;
    if (!SetTargetConverter(converter, target, column, impedance, "Column %d data units could not be interpreted",
                            error))
        return false;
    for (int r = 0; r < rows; ++r) {
        double value = 0.0;
        if (!ReadCell(table, r, column, value, error)) return false;
        values[static_cast<std::size_t>(r)] = converter.Convert(value);
    }
    return true;
}

bool ReadComplexTableColumn(IKTabularData* table, int col, int target, double impedance,
                            std::vector<KComplex>& values, std::string& error, int* next, int flags) {
    // As in ReadRealTableColumn, a failure after the row count leaves values sized to rows; next
    // is written only on success.
    values.clear();
    error.clear();
    int count = 0;
    if (!ReadColumnCount(table, col, count, error)) return false;
    ColumnInfo first, second;
    if (!ReadColumnInfo(table, col, first)) {
        FormatToString(error, "Could not determine column information for column %d", col + 1);
        return false;
    }
    if (col + 1 < count && !ReadColumnInfo(table, col + 1, second)) {
        FormatToString(error, "Could not determine column information for column %d", col + 2);
        return false;
    }
    ComplexColumns roles;
    // The roles may swap the columns, so from here on the code uses primary and secondary, not
    // first and second.
    if (!AssignComplexRoles(first, second, flags, roles, error)) return false;

    int rows = 0;
    if (!ReadRowCount(table, rows, error)) return false;
    values.assign(static_cast<std::size_t>(rows), KComplex{});
    KDataConverter primary, secondary;
    if (!SetTargetConverter(primary, target, roles.primary, impedance, kComplexScaleFailure, error))
        return false;
    if (roles.secondary.Present()) {
        if (!roles.polar) {
            if (!SetTargetConverter(secondary, target, roles.secondary, impedance, kComplexScaleFailure, error))
                return false;
        } else if (!secondary.SetAngle(roles.secondary.mult)) {
            FormatToString(error, "Column %d angle values required, units incompatible", roles.secondary.index + 1);
            return false;
        }
    }

    // A magnitude without its phase column is taken at phase 0.
    double a = roles.polar ? 1.0 : 0.0;
    double b = 0.0;
    for (int r = 0; r < rows; ++r) {
        if (!ReadCell(table, r, roles.primary, a, error) || !ReadCell(table, r, roles.secondary, b, error))
            return false;
        values[static_cast<std::size_t>(r)] = roles.polar ? PolarToComplex(primary.Convert(a), secondary.Convert(b))
                                                          : KComplex{primary.Convert(a), secondary.Convert(b)};
    }
    // An absent secondary has index -1, so next is primary + 1. An IM/RE pair at columns 2 and 3
    // gives 4.
    if (next) *next = std::max(roles.primary.index, roles.secondary.index) + 1;
    return true;
}
