/*
 * Reads a whole table column into a vector after checking the column index and the row count.
 * ReadPowerColumn first reads the column's header, so that a dBm column can be moved to dBW.
 */
#include "Simulate/TableColumnReaders.h"

#include "Simulate/TabularDataImport.h"
#include "utility/FormatToString.h"

bool ReadTableColumn(IKTabularData* table, int col, std::vector<double>& values, std::string& error) {
    int cols = 0;
    if (!table || FAILED(table->GetNumberCols(&cols))) {
        error = "IKTabularData::GetNumberCols() failed!";
        return false;
    }
    // A negative column is refused like one past the count.
    if (col < 0 || col >= cols) {
        FormatToString(error, "Need at least %d data columns", col);
        return false;
    }
    int rows = 0;
    if (FAILED(table->GetNumberRows(&rows)) || rows < 0) {
        error = "IKTabularData::GetNumberRows() failed!";
        return false;
    }
    values.assign(static_cast<std::size_t>(rows), 0.0);
    // Each cell starts at 0.0 from assign; the result of GetValue is not looked at.
    for (int row = 0; row < rows; ++row) table->GetValue(row, col, &values[static_cast<std::size_t>(row)]);
    return true;
}

bool ReadPowerColumn(IKTabularData* table, int col, std::vector<double>& values, std::string& error) {
    ColumnKind kind = CK_None;
    int unit = 0;
    UnitMultiplier mult = UMT_None;
    if (!GetTableColumnInfo(table, col, kind, unit, mult)) {
        FormatToString(error, "Could not determine column %d information", col + 1);
        return false;
    }
    if (!ReadTableColumn(table, col, values, error)) return false;
    if (mult == UMT_dbm)
        for (double& value : values) value -= 30.0;
    return true;
}
