#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sigdata/sig_keys.h"

// Bringing sigs in from another file: a sig database of this system, a file of quotations with a
// line holding only "%" between them, or any other text as one sig.

namespace sigdata {

enum class ImportFormat {
    Database,    // the file holds a NUL: records as the database is read
    Quotations,  // a line holding only "%" (LF or CR LF ends) separates the sigs
    OneText,     // anything else: the whole text, up to a byte 26, is one sig
};

struct ImportedRecords {
    ImportFormat format = ImportFormat::OneText;
    // Each as the memo would hold it: every line end (CR LF, lone LF or lone CR) made CR LF and
    // the last one of the record dropped. Nothing is left out yet.
    std::vector<std::string> texts;
};

// The sigs that a file's bytes hold, in file order.
ImportedRecords splitImport(std::string_view bytes);

struct ImportCounts {
    std::size_t imported = 0;
    std::size_t tooLong = 0;    // over kMaxSigChars bytes
    std::size_t empty = 0;      // no bytes at all
    std::size_t duplicate = 0;  // the same bytes as a sig in the list (or one imported before it)
};

// Links the texts into the list after SigCurrent, in order, each new sig becoming current (as a
// run of adds does), and leaves out what is too long, empty or already in the list. Saves
// nothing. With keys, the key of each sig linked is appended to it.
ImportCounts addImported(const std::vector<std::string>& texts,
                         std::vector<SigKey>* keys = nullptr);

// What addImported would do with the texts, without changing the list.
ImportCounts countImport(const std::vector<std::string>& texts);

struct ImportFile {
    // False for a file that is not text (import_check.h): it holds no sigs, and texts is empty.
    bool text = true;
    ImportedRecords records;
};

// Reads the file at path and splits it into sigs. A file that cannot be opened or read, and
// anything that is not a regular file (a device, a FIFO: refused with 5), is reported through
// reportIoError, and the result is nothing. Out of memory is a run-time stop (203).
std::optional<ImportFile> ReadImportFile(const std::string& path);

// Adds the texts as addImported does, on the database as it is now (loaded again first when
// another program has written it since), saves once when any came in, and records the import as
// one change for undo.
ImportCounts ApplyImport(const std::vector<std::string>& texts);

// ReadImportFile and ApplyImport without a question in between; nothing for a file that could
// not be read or is not text.
std::optional<ImportCounts> ImportSigs(const std::string& path);

}  // namespace sigdata
