#include "sigdata/record_scan.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/files/text_file.h"
#include "sigdata/nul_finder.h"

namespace sigdata::detail {
namespace {

// Records of short sigs are rarely under 32 bytes; the estimate only picks the node chunk size.
constexpr std::size_t kSmallestTypicalRecord = 32;

}  // namespace

void ScannedRecords::releaseOwnTexts(const char* image, std::size_t size) noexcept {
    for (TSigNode* node = head; node && ownTexts > 0; node = node->Next) {
        if (node->Text >= image && node->Text < image + size) continue;
        std::free(const_cast<char*>(node->Text));
        --ownTexts;
    }
}

void scanRecords(const char* data, std::size_t size, std::size_t begin, std::size_t end,
                 ScannedRecords& out) {
    out.nodes.expect((end - begin) / kSmallestTypicalRecord);
    NulFinder nuls(data, size);
    std::size_t pos = begin;
    while (pos < end) {
        if (data[pos] == files::kEndOfText) {
            out.endsDatabase = true;
            return;
        }
        const std::size_t limit = std::min(size - pos, kMaxRecordChars);
        const std::size_t nul = nuls.find(pos, pos + limit);
        // The node first: if its text then runs out of memory, nothing is left unowned.
        TSigNode* node = out.nodes.take();
        if (nul != NulFinder::kNone) {
            // Already NUL-terminated inside the image.
            node->Text = data + pos;
            pos = nul + 1;
        } else if (limit == kMaxRecordChars) {
            node->Text = allocateText({data + pos, limit}, 0, 0);
            ++out.ownTexts;
            pos += limit;
        } else {
            // The file ends inside the record: the reads past the end gave 26s up to the record's
            // limit.
            node->Text =
                allocateText({data + pos, limit}, kMaxRecordChars - limit, files::kEndOfText);
            ++out.ownTexts;
            pos += limit;
        }
        node->Next = nullptr;
        node->Prev = out.tail;
        if (out.tail)
            out.tail->Next = node;
        else
            out.head = node;
        out.tail = node;
        ++out.count;
    }
}

}  // namespace sigdata::detail
