#pragma once
// The simulator's data-table object: a table read from a file, answered to
// models through IKTabularData.
#include <string>

#include "platform/com_ptr.h"
#include "sdk/IKTabularData.h"
#include "simulator/TableFile.h"

namespace zar::host {

// The table of the file at path (format in TableFile.h); throws
// TableFileError naming the file and line when the file is malformed.
ComPtr<IKTabularData> OpenTabularDataFile(const std::string& path);
// The same object over contents already read; std::invalid_argument when
// the values do not fill rows x columns.
ComPtr<IKTabularData> MakeTabularData(TableContents contents);

}  // namespace zar::host
