#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sigdata/state.h"

// Writing the list out as a file of quotations, the form that import reads back: each sig's lines
// with LF ends, then a line holding only "%".

namespace sigdata {

// One sig as it goes into the file, its "%" line included. Every line end of the sig (CR LF, a
// lone CR, a lone LF) becomes LF, and a line of the sig that holds only "%" is written as " %",
// so that it does not end the sig when the file is read.
void appendQuotation(std::string_view sig, std::string& out);

// Writes every sig, in list order, to path by the safe replace of every save, and returns how
// many. A path that names the file of one of the locations (the database, the active sig file,
// the e-mail info file, SIGSDB.CFG) is refused with 5; that and any failure to write go to
// reportIoError, the file stays as it was, and the result is nothing.
std::optional<std::size_t> ExportSigs(const SigState& state, const std::string& path);

}  // namespace sigdata
