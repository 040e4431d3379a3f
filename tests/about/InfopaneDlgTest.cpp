/*
 * Runs the about box against registry stores filled for each case and checks the title, splash
 * bitmap and icons it arrives at. ProbeDlg lets the real dialog initialise, copies what it holds
 * and ends it at once, so DoModal returns without a user. An AboutStore has to be set up before
 * the dialog, which reads the package keys while it initialises. Other tests call the dialog's
 * search methods without opening a window, and the last one checks the dialog template itself.
 */
#include "about/InfopaneDlg.h"

#include "AboutFixture.h"
#include "registry/Registry.h"
#include "ui/DialogTemplate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

using netglass::test::AboutStore;
using netglass::test::StoreHold;

namespace {

// The about box, ended as soon as it has filled itself, with what it showed kept.
class ProbeDlg : public CInfopaneDlg {
public:
    std::string title;
    bool bitmapShown = false;
    // Stays a default rectangle when no bitmap is shown, so compare it only if bitmapShown is
    // true.
    CRect bitmapRect;
    CRect placeholderRect;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR dragIcon = nullptr;
    // When the dialog had filled itself, just before it shows.
    std::chrono::steady_clock::time_point filled;

    // The base class runs first because it fills the title and makes the bitmap control.
    // Everything is copied into members here, since the windows no longer exist once DoModal has
    // returned.
    BOOL OnInitDialog() override
    {
        const BOOL result = CInfopaneDlg::OnInitDialog();
        filled = std::chrono::steady_clock::now();
        char text[256];
        GetDlgItem(IDC_TITLE)->GetWindowText(text, sizeof text);
        title = text;
        // A bitmap counts as shown when its control has a window. The placeholder is in the
        // template either way, so its presence tells nothing.
        bitmapShown = BitmapControl().GetSafeHwnd() != nullptr;
        if (bitmapShown)
            BitmapControl().GetWindowRect(&bitmapRect);
        GetDlgItem(IDC_SPLASH)->GetWindowRect(&placeholderRect);
        bigIcon = GetIcon(TRUE);
        smallIcon = GetIcon(FALSE);
        dragIcon = reinterpret_cast<HCURSOR>(SendMessage(WM_QUERYDRAGICON));
        EndDialog(IDOK);
        return result;
    }
};

// The fill function writes the package keys before the dialog is made, and title is the complete
// text expected, version included.
struct Case {
    const char* name;
    std::function<void(AboutStore&)> fill;
    const char* title;
    bool bitmap;
};

// Two separate lookups are covered. The key whose ProductName is the add-on's supplies the
// version, with "?" in its place if there is none, and the key named for the main product supplies
// the folder of the bitmap. Either can fail without affecting the other.
const Case kCases[] = {
    {"no package key at all", [](AboutStore&) {}, "Harbormon Netglass Ver?", false},
    {"add-on and main product installed",
     [](AboutStore& s) {
         s.AddPackage("Netglass", {{"ProductName", "Harbormon Netglass"}, {"Version", "1.0 pl1"}});
         s.AddPackage("Manager", {{"ProductName", "Harbormon"}, {"Target", s.AddSplash("main")}});
     },
     "Harbormon Netglass Ver1.0 pl1", true},
    {"the first add-on key in enumeration order wins",
     [](AboutStore& s) {
         // B is added first, yet A's version 2.0 is expected, so the order in which keys were
         // created does not decide.
         s.AddPackage("B", {{"ProductName", "Harbormon Netglass"}, {"Version", "3.0"}});
         s.AddPackage("A", {{"ProductName", "Harbormon Netglass"}, {"Version", "2.0"}});
     },
     "Harbormon Netglass Ver2.0", false},
    {"add-on key without a version",
     [](AboutStore& s) {
         s.AddPackage("Netglass", {{"ProductName", "Harbormon Netglass"}});
     },
     "Harbormon Netglass Ver?", false},
    {"product names compare exactly",
     [](AboutStore& s) {
         // Each name misses by letter case or by one trailing space. The two near misses of the
         // main product point to real bitmaps, so a looser comparison would show one.
         s.AddPackage("Lower", {{"ProductName", "harbormon netglass"}, {"Version", "9"}});
         s.AddPackage("Trailing", {{"ProductName", "Harbormon Netglass "}, {"Version", "8"}});
         s.AddPackage("MainLower", {{"ProductName", "harbormon"}, {"Target", s.AddSplash("lower")}});
         s.AddPackage("MainTrailing", {{"ProductName", "Harbormon "}, {"Target", s.AddSplash("trailing")}});
     },
     "Harbormon Netglass Ver?", false},
    {"a main-product key without Target is skipped for a later one",
     [](AboutStore& s) {
         // The search must not stop at the first key with the right name: this one has no folder
         // to offer and B-Main does.
         s.AddPackage("A-Main", {{"ProductName", "Harbormon"}});
         s.AddPackage("B-Main", {{"ProductName", "Harbormon"}, {"Target", s.AddSplash("b")}});
     },
     "Harbormon Netglass Ver?", true},
    {"a Target ending in a separator still finds the bitmap",
     [](AboutStore& s) {
         s.AddPackage("Main", {{"ProductName", "Harbormon"}, {"Target", s.AddSplash("sep") + "\\"}});
     },
     "Harbormon Netglass Ver?", true},
    {"a truncated splash bitmap is not shown",
     [](AboutStore& s) {
         // The bitmap is found but cannot be loaded. The version must still appear, so a bad
         // picture does not cost the title.
         s.AddPackage("Main", {{"ProductName", "Harbormon"}, {"Target", s.AddSplash("bad", true)}});
         s.AddPackage("Netglass", {{"ProductName", "Harbormon Netglass"}, {"Version", "1.1"}});
     },
     "Harbormon Netglass Ver1.1", false},
    {"a main product whose folder lacks the bitmap",
     [](AboutStore& s) {
         s.AddPackage("Main", {{"ProductName", "Harbormon"}, {"Target", "\\nonexistent\\folder"}});
     },
     "Harbormon Netglass Ver?", false},
};

TEST(InfopaneDlg, ShowsNameVersionAndSplashFromTheRegistry)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Only the first case's name starts with 'n', so it alone gets the store named "none".
        // Each pass makes its own store, and no case sees the keys of another.
        AboutStore store(c.name[0] == 'n' ? "none" : "case");
        c.fill(store);
        ProbeDlg dlg;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.title, c.title);
        EXPECT_EQ(dlg.bitmapShown, c.bitmap);
        if (c.bitmap) {
            // The bitmap control covers the placeholder exactly.
            EXPECT_EQ(dlg.bitmapRect, dlg.placeholderRect);
        }
        EXPECT_NE(dlg.bigIcon, nullptr);
        EXPECT_EQ(dlg.bigIcon, dlg.smallIcon);
        // Icon and cursor handles are compared as plain pointers because their types differ.
        EXPECT_EQ(reinterpret_cast<void*>(dlg.dragIcon), reinterpret_cast<void*>(dlg.bigIcon));
    }
}

TEST(InfopaneDlg, WithoutAStoreShowsWhatItShowsWithoutPackageKeysAndMakesNone)
{
    // The store the environment names is not there: the about box only reads, so it makes none.
    AboutStore store("nostore");
    ProbeDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.title, "Harbormon Netglass Ver?");
    EXPECT_FALSE(dlg.bitmapShown);
    // Opening a registry for reading could create its file as a side effect. This shows that the
    // whole run of the dialog did not.
    EXPECT_FALSE(std::filesystem::exists(store.RegistryFile()));
}

TEST(InfopaneDlg, ShowsWhileAnotherProcessHoldsTheStore)
{
    AboutStore store("held");
    {
        // The keys are written in the callback, so the store does have a version and a splash
        // while it is held. The "?" expected below therefore comes from the store being
        // unreadable, not from its being empty.
        const StoreHold hold(store.RegistryFile(), [&store] {
            store.AddPackage("Netglass", {{"ProductName", "Harbormon Netglass"}, {"Version", "1.0 pl1"}});
            store.AddPackage("Manager", {{"ProductName", "Harbormon"}, {"Target", store.AddSplash("main")}});
        });
        ASSERT_TRUE(hold.Held());
        {
            // The hold keeps readers out: a read that does not wait is told so.
            const netglass::registry::BusyWaitLimit none(std::chrono::milliseconds(0));
            HKEY key = nullptr;
            EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_SHARING_VIOLATION);
        }
        // A bound on behaviour, far from what the dialog takes: a read that waited the store's
        // own 30 s would pass it.
        constexpr auto kShownWithin = std::chrono::seconds(10);
        const auto start = std::chrono::steady_clock::now();
        ProbeDlg dlg;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Measured up to the end of OnInitDialog, which leaves out the closing of the dialog.
        EXPECT_LT(dlg.filled - start, kShownWithin);
        // What it shows without package keys.
        EXPECT_EQ(dlg.title, "Harbormon Netglass Ver?");
        EXPECT_FALSE(dlg.bitmapShown);
    }
    // Once the store is let go, the same process reads it again.
    ProbeDlg dlg;
    // The hold ended with the block above. The earlier failed read must not be remembered, so the
    // same keys now give the version and the bitmap.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.title, "Harbormon Netglass Ver1.0 pl1");
    EXPECT_TRUE(dlg.bitmapShown);
}

TEST(InfopaneDlg, SplashPathJoinsTargetWebAndFileName)
{
    AboutStore store("path");
    store.AddPackage("Main", {{"ProductName", "Harbormon"}, {"Target", "C:\\Program Files\\Harbormon"}});
    store.AddPackage("Netglass", {{"ProductName", "Harbormon Netglass"}});
    CInfopaneDlg dlg;
    // The path is put together from the registry value alone: nothing here places a bitmap in that
    // folder, and the path is returned all the same.
    EXPECT_EQ(dlg.GetSplashPath(), "C:\\Program Files\\Harbormon\\Web\\splash.bmp");
    tstring key = "unchanged";
    // A key without a Version is still found, and the full path below the root replaces the old
    // content of the string.
    EXPECT_TRUE(dlg.FindProductKey(key));
    EXPECT_EQ(key, "SOFTWARE\\Quellmark\\TcpPackages\\Netglass");
}

TEST(InfopaneDlg, SearchesFailWithoutChangingTheirOutput)
{
    AboutStore store("empty");
    CInfopaneDlg dlg;
    EXPECT_EQ(dlg.GetSplashPath(), "");
    tstring key = "unchanged";
    EXPECT_FALSE(dlg.FindProductKey(key));
    // On failure the caller's string keeps its old value, so the return value is the only sign
    // that nothing was found.
    EXPECT_EQ(key, "unchanged");
}

TEST(InfopaneDlg, ShipsItsDialogTemplate)
{
    std::string error;
    const auto t = netglass::ui::LoadDialogTemplate(IDD_INFOPANE_DIALOG, &error);
    // Ends the test with the loader's message before the template is dereferenced.
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->caption, "バージョン情報");
    EXPECT_EQ(t->faceName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(t->pointSize, 9);
    EXPECT_EQ(t->cx, 183);
    EXPECT_EQ(t->cy, 269);
    // Positions and sizes in a template are dialog units, which scale with the font, not pixels.
    // The splash starts at 7 and is 169 wide, so it ends at 176 and leaves 7 of the dialog's 183
    // units on the right.
    struct Expected {
        int id, x, y, cx, cy;
    };
    const Expected items[] = {{IDOK, 65, 245, 50, 14}, {IDC_TITLE, 30, 125, 137, 13}, {IDC_SPLASH, 7, 7, 169, 112}};
    for (const Expected& e : items) {
        SCOPED_TRACE(e.id);
        // Controls are looked up by id, so their order in the template is free. Without this flag
        // a missing control would go unnoticed, because its checks would not run.
        bool found = false;
        for (const auto& item : t->items)
            if (item.id == e.id) {
                found = true;
                EXPECT_EQ(item.x, e.x);
                EXPECT_EQ(item.y, e.y);
                EXPECT_EQ(item.cx, e.cx);
                EXPECT_EQ(item.cy, e.cy);
            }
        EXPECT_TRUE(found);
    }
}

}  // namespace
