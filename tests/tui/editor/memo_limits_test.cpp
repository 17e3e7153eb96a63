/*
 * Checks that a memo refuses an edit that would take its text past kSigBytes, keeps the text as it
 * was and reports edOutOfMemory. The first tests count the codes that arrive in reports. Later
 * ones point EditorDialog at StdEditorDialog, which opens a message box, or at DefEditorDialog,
 * which answers cmCancel and shows nothing, and then look at the screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "memo_dialog.h"

namespace wren_test {
namespace {

using namespace tv;

class MemoLimits : public MemoTest {};

TEST_F(MemoLimits, TypingStopsAtExactlyTheBufferSize) {
    struct Case {
        const char* what;
        std::size_t startBytes;
        std::vector<InputStep> steps;
        std::size_t expectedBytes;
        std::size_t expectedReports;
    };
    // With 1200 bytes allowed, Enter at 1199 would make 1201, so neither CR nor LF goes in. A
    // selection about to be replaced counts as room: q over one x stays at 1200, but é over it
    // would give 1201 and is refused without deleting the x.
    const Case cases[] = {
        {"the last byte fits", kSigBytes - 1, {T("y")}, kSigBytes, 0},
        {"one more is refused", kSigBytes, {T("y")}, kSigBytes, 1},
        {"a line break needs two bytes", kSigBytes - 1, {K(kbEnter)}, kSigBytes - 1, 1},
        {"a two-byte character needs two", kSigBytes - 1, {T("\xC3\xA9")}, kSigBytes - 1, 1},
        {"each refused key is reported", kSigBytes, {T("abc")}, kSigBytes, 3},
        {"typing over one byte fits", kSigBytes, {S(kbLeft), T("q")}, kSigBytes, 0},
        {"typing two bytes over one does not", kSigBytes, {S(kbLeft), T("\xC3\xA9")}, kSigBytes, 1},
        {"after a deletion there is room", kSigBytes, {K(kbBack), T("z")}, kSigBytes, 0},
    };
    for (const Case& c : cases) {
        const std::string start(c.startBytes, 'x');
        setText(memo, start);
        reports.clear();
        run({K(kbCtrlEnd)});
        run(c.steps);
        EXPECT_EQ(memo->Text().size(), c.expectedBytes) << c.what;
        EXPECT_EQ(reports.size(), c.expectedReports) << c.what;
        for (int report : reports) EXPECT_EQ(report, edOutOfMemory) << c.what;
    }
}

TEST_F(MemoLimits, APasteThatDoesNotFitIsRefusedWhole) {
    // The fixture makes no clipboard unless withClipboard is set, so the test supplies an editor
    // of its own and owns it.
    Clipboard = new TEditor(TRect(0, 0, 10, 2), kSigBytes);
    const std::unique_ptr<TEditor> clipboard(Clipboard);
    setText(other, "0123456789abcdefghij");  // 20 bytes
    other->Select();
    run({K(kbCtrlEnd, kbShift), K(kbCtrlIns)});
    ASSERT_EQ(Clipboard->SelectedText(), "0123456789abcdefghij");

    // 1181 bytes and the 20 copied ones make 1201, one too many.
    const std::string full(kSigBytes - 19, 'x');
    setText(memo, full);
    memo->Select();
    reports.clear();
    run({K(kbCtrlEnd), K(kbShiftIns)});
    EXPECT_EQ(text(), full);
    EXPECT_EQ(reports, std::vector<int>{edOutOfMemory});

    // One byte less and it fits, to the last byte.
    run({K(kbBack), K(kbShiftIns)});
    // Backspace leaves 1180 bytes, and 20 more make 1200. The old text is all x, so dropping its
    // first byte here equals dropping its last.
    EXPECT_EQ(text(), full.substr(1) + "0123456789abcdefghij");
    EXPECT_EQ(memo->Text().size(), kSigBytes);
}

TEST_F(MemoLimits, TheStandardEditorDialogShowsTheMessageBox) {
    EditorDialog = StdEditorDialog;
    setText(memo, std::string(kSigBytes, 'x'));
    std::vector<std::string> seen;
    screen->setIdleHook([&](HeadlessBackend& backend) {
        if (seen.empty() && backend.findLine("Error") >= 0) seen = backend.lines();
    });
    run({K(kbCtrlEnd), T("y")});
    ASSERT_FALSE(seen.empty()) << screen->dump();
    std::string all;
    for (const std::string& line : seen) all += line + "\n";
    // The message may be spread over several screen lines, so its two parts are looked for
    // separately.
    EXPECT_NE(all.find("Not enough memory for this"), std::string::npos) << all;
    EXPECT_NE(all.find("operation."), std::string::npos) << all;
    EXPECT_EQ(memo->Text().size(), kSigBytes);
}

TEST_F(MemoLimits, TheStandardEditorDialogReportsAFailedSearch) {
    std::vector<std::string> seen;
    screen->setIdleHook([&](HeadlessBackend& backend) {
        if (seen.empty() && backend.findLine("Error") >= 0) seen = backend.lines();
        // StdEditorDialog is called directly here, with no queued keys to answer the box, so the
        // hook presses Enter once it has looked at the screen. Without that the call would not
        // return.
        backend.pushKey(kbEnter);
    });
    EXPECT_EQ(StdEditorDialog(edSearchFailed, nullptr), cmOK);
    std::string all;
    for (const std::string& line : seen) all += line + "\n";
    EXPECT_NE(all.find("Search string not found."), std::string::npos) << all;
    EXPECT_EQ(DefEditorDialog(edSearchFailed, nullptr), cmCancel);
}

TEST_F(MemoLimits, TheDefaultEditorDialogShowsNothing) {
    EXPECT_EQ(DefEditorDialog(edOutOfMemory, nullptr), cmCancel);
    EditorDialog = DefEditorDialog;
    setText(memo, std::string(kSigBytes, 'x'));
    run({K(kbCtrlEnd), T("y")});
    EXPECT_EQ(screen->findLine("Error"), -1);
}

}  // namespace
}  // namespace wren_test
