#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/files/file_image.h"
#include "sigdata/sig_keys.h"
#include "sigdata/state.h"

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

// Hands each sig that a file's bytes hold to `each`, in file order and in memo form (the text
// lasts only for the call), and says which kind of file it is.
ImportFormat forEachImported(std::string_view bytes,
                             const std::function<void(std::string_view memoText)>& each);

// The sigs that a file's bytes hold, in file order.
ImportedRecords splitImport(std::string_view bytes);

struct ImportCounts {
    std::size_t imported = 0;
    std::size_t tooLong = 0;    // over kMaxSigChars bytes
    std::size_t empty = 0;      // no bytes at all
    std::size_t duplicate = 0;  // the same bytes as a sig in the list (or one imported before it)
};

// Links texts into the list after SigCurrent, one by one, each new sig becoming current (as a run
// of adds does), and leaves out what is too long, empty or already in the list (or added before
// it). Saves nothing. The list may change only through add() while an importer lives. One that
// only counts links nothing and gives the counts that linking would give (it knows the sigs by
// their keys, so it keeps no copy of them).
class Importer {
  public:
    enum class Mode { Link, Count };
    explicit Importer(SigState& state, Mode mode = Mode::Link);
    void add(std::string_view text);
    const ImportCounts& counts() const { return counts_; }
    // The key of each sig linked, in order: what an undo needs to find them again.
    std::vector<SigKey>& linkedKeys() { return linkedKeys_; }

  private:
    SigState& state_;
    Mode mode_;
    // The texts of the list, and of every sig added so far (they point into the nodes).
    std::unordered_set<std::string_view> known_;
    std::unordered_set<SigKey> knownKeys_;  // the same, by key, when only counting
    ImportCounts counts_;
    std::vector<SigKey> linkedKeys_;
};

// An importer's work on a whole vector of texts.
ImportCounts addImported(SigState& state, const std::vector<std::string>& texts);

// What importing the file's bytes would bring in and leave out, without changing the list.
ImportCounts countImport(SigState& state, std::string_view bytes);

// The biggest file an import reads: enough for any collection of quotations (the largest known
// ones are a few MB), and a bound on the memory an import takes.
inline constexpr std::uint64_t kMaxImportBytes = 250'000'000;

struct ImportFile {
    // False for a file that is not text (import_check.h): it holds no sigs.
    bool text = true;
    std::unique_ptr<files::FileImage> image;
    std::string_view bytes() const { return {image->data(), image->size()}; }
};

// Reads the file at path whole. A file that cannot be opened or read, and anything that is not a
// regular file (a device, a FIFO: refused with 5), is reported through reportIoError; a file
// bigger than kMaxImportBytes when opened through reportImportTooBig, before anything is read.
// Then the result is nothing. Out of memory is a run-time stop (203).
std::optional<ImportFile> ReadImportFile(const SigState& state, const std::string& path);

// Adds the sigs of the bytes, on the database as it is now (loaded again first when another
// program has written it since), saves once when any came in, and records the import as one
// change for undo.
ImportCounts ApplyImport(SigState& state, std::string_view bytes);

// ReadImportFile and ApplyImport without a question in between; nothing for a file that could
// not be read or is not text.
std::optional<ImportCounts> importSigFile(SigState& state, const std::string& path);

}  // namespace sigdata
