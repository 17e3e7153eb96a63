// Raw terminal input of any bytes, fed as the terminal backend feeds it: decode while whole events
// come out, and take an incomplete sequence as it stands when input pauses. Every call must use
// no more bytes than it has, a pause must always make progress, and every key event's text must
// be at most one UTF-8 character.
//
// Input: the bytes; a byte 0xFF marks where input pauses (and is not itself input).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "tv/backend/input_decoder.h"

namespace {

void checkEvent(const tv::TEvent& e) {
    if (e.what != tv::evKeyDown) return;
    const char* text = e.keyDown.text;
    const std::size_t n = strnlen(text, sizeof e.keyDown.text);
    FUZZ_CHECK(n < sizeof e.keyDown.text, "key text is NUL-terminated");
    if (n == 0) return;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const std::size_t want = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    FUZZ_CHECK(lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4), "key text starts a UTF-8 character");
    FUZZ_CHECK(n == want, "key text is one whole character");
    for (std::size_t i = 1; i < n; ++i)
        FUZZ_CHECK((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80, "continuation bytes");
}

// Decodes what is buffered, as the backend does before it waits for more input.
void drain(std::string& buffer, bool atPause) {
    while (!buffer.empty()) {
        const tv::DecodedInput d = tv::DecodeInput(buffer, false);
        FUZZ_CHECK(d.consumed <= buffer.size(), "no more bytes used than given");
        if (d.consumed == 0) break;
        checkEvent(d.event);
        buffer.erase(0, d.consumed);
    }
    if (!atPause || buffer.empty()) return;
    // The backend drops one byte when a paused fragment uses none; the decoder should not
    // need that.
    const tv::DecodedInput d = tv::DecodeInput(buffer, true);
    FUZZ_CHECK(d.consumed <= buffer.size(), "no more bytes used than given at a pause");
    FUZZ_CHECK(d.consumed > 0, "a pause always uses bytes");
    checkEvent(d.event);
    buffer.erase(0, d.consumed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string buffer;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF) {
            drain(buffer, true);
            continue;
        }
        buffer += static_cast<char>(data[i]);
        drain(buffer, false);
    }
    // The end of the input is a pause too; repeated pauses empty any buffer.
    for (std::size_t guard = 0; !buffer.empty(); ++guard) {
        FUZZ_CHECK(guard <= size, "pauses empty the buffer");
        drain(buffer, true);
    }
    return 0;
}
