#pragma once

#include <string>

#include "manager/messages.h"
#include "sig_window_fixture.h"

namespace wren_test {

// wrenlist on the sig window's fixture, with Import Sigs and Export Sigs as the menu gives them.
class Import : public SigWindowTest {
  protected:
    // Sigs > Import Sigs..., the file's name typed into the dialog, Enter.
    void thenImport(const std::string& name) {
        harness.thenKey(tv::kbAltS, tv::kbAltShift);
        harness.thenText("m");
        harness.then([](tv::HeadlessBackend&) {
            auto* d = dynamic_cast<tv::TDialog*>(tv::TView::TopView());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Title, wrenlist::kImportDialogTitle);
        });
        harness.thenText(name);
        harness.thenKey(tv::kbEnter);
    }
    // Sigs > Export Sigs..., the name typed, Enter.
    void thenExport(const std::string& name) {
        harness.thenKey(tv::kbAltS, tv::kbAltShift);
        harness.thenText("e");
        harness.then([](tv::HeadlessBackend&) {
            auto* d = dynamic_cast<tv::TDialog*>(tv::TView::TopView());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Title, wrenlist::kExportDialogTitle);
        });
        harness.thenText(name);
        harness.thenKey(tv::kbEnter);
    }
};

}  // namespace wren_test
