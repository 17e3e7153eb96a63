#pragma once

#include <string>
#include <string_view>

#include "manager/messages.h"
#include "sig_window_fixture.h"

namespace wren_test {

// wrenlist on the sig window's fixture, with Import Sigs and Export Sigs as the menu gives them.
class Import : public SigWindowTest {
  protected:
    // Sigs > Import Sigs..., the file's name typed into the dialog, Enter.
    void thenImport(const std::string& name) {
        thenFileCommand("m", wrenlist::kImportDialogTitle, name);
    }
    // Sigs > Export Sigs..., the name typed, Enter.
    void thenExport(const std::string& name) {
        thenFileCommand("e", wrenlist::kExportDialogTitle, name);
    }

  private:
    // The Sigs menu's item of that hot letter, whose file dialog must come up with that title.
    void thenFileCommand(const std::string& letter, std::string_view title,
                         const std::string& name) {
        harness.thenKey(tv::kbAltS, tv::kbAltShift);
        harness.thenText(letter);
        harness.then([title](tv::HeadlessBackend&) {
            auto* d = dynamic_cast<tv::TDialog*>(tv::TView::TopView());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Title, title);
        });
        harness.thenText(name);
        harness.thenKey(tv::kbEnter);
    }
};

}  // namespace wren_test
