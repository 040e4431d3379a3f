// Runs the about program itself on the test's X server and looks at the picture it paints.
#include "AboutFixture.h"
#include "ui/DialogUnits.h"

#include <cairo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

using netglass::test::AboutStore;

namespace {

// Bound on one run of the program; a run that takes longer is killed and fails the test.
constexpr auto kRunLimit = std::chrono::seconds(60);

// Runs infopane with the screenshot variable set; returns its exit status, -1 when killed.
int RunInfopane(const std::string& png)
{
    setenv("INFOPANE_SCREENSHOT", png.c_str(), 1);
    const std::string program = std::string(NETGLASS_BINARY_DIR) + "/about/infopane";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    unsetenv("INFOPANE_SCREENSHOT");
    if (spawned != 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Picture {
public:
    explicit Picture(const std::string& file) : m_surface(cairo_image_surface_create_from_png(file.c_str())) {}
    ~Picture() { cairo_surface_destroy(m_surface); }
    bool Ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(m_surface); }
    int Height() const { return cairo_image_surface_get_height(m_surface); }
    COLORREF At(int x, int y) const
    {
        const auto* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

private:
    cairo_surface_t* m_surface;
};

struct Layout {
    CRect placeholder;  // in the picture
};

// Where the placeholder lies in the picture: the client area sits at the bottom of the
// picture under the title bar, inside an even frame if the toolkit draws one.
Layout Locate(const Picture& p)
{
    const auto units = netglass::ui::MeasureDialogBaseUnits("ＭＳ Ｐゴシック", 9);
    const CRect client = netglass::ui::MapDialogRect(0, 0, 183, 269, units);
    CRect placeholder = netglass::ui::MapDialogRect(7, 7, 169, 112, units);
    const int frame = (p.Width() - client.Width()) / 2;
    placeholder.OffsetRect(frame, p.Height() - client.Height() - frame);
    return {placeholder};
}

TEST(InfopaneScreenshot, ShowsTheSplashStretchedOverItsPlaceholder)
{
    AboutStore store("shot");
    store.AddPackage("Netglass", {{"ProductName", "Harbormon Netglass"}, {"Version", "1.0 pl1"}});
    store.AddPackage("Manager", {{"ProductName", "Harbormon"}, {"Target", store.AddSplash("main")}});
    const std::string png = (store.Folder() / "about.png").string();
    ASSERT_EQ(RunInfopane(png), 0);
    Picture p(png);
    ASSERT_TRUE(p.Ok());
    const CRect r = Locate(p).placeholder;
    ASSERT_LE(r.right, p.Width());
    ASSERT_LE(r.bottom, p.Height());
    struct Case {
        const char* name;
        int x, y;
        COLORREF colour;
    };
    const Case cases[] = {
        {"top left corner", r.left, r.top, netglass::test::kSplashTopLeft},
        {"top right corner", r.right - 1, r.top, netglass::test::kSplashTopRight},
        {"bottom left corner", r.left, r.bottom - 1, netglass::test::kSplashBottomLeft},
        {"bottom right corner", r.right - 1, r.bottom - 1, netglass::test::kSplashBottomRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p.At(c.x, c.y), c.colour);
    }
    // Just outside, the dialog's own background.
    EXPECT_NE(p.At(r.left - 1, r.top), netglass::test::kSplashTopLeft);
    EXPECT_NE(p.At(r.right, r.bottom - 1), netglass::test::kSplashBottomRight);
}

TEST(InfopaneScreenshot, WithoutASplashToReadThePlaceholderStaysEmpty)
{
    struct Case {
        const char* name;
        std::function<void(AboutStore&)> fill;
        bool storeMade;  // the program only reads: a store that is not there stays so
    };
    const Case cases[] = {
        {"no store at all", [](AboutStore&) {}, false},
        {"no main product's key",
         [](AboutStore& s) {
             s.AddPackage("Netglass", {{"ProductName", "Harbormon Netglass"}});
         },
         true},
        // Opening it would wait for a writer for good, before the dialog ever showed.
        {"a named pipe in the splash's place",
         [](AboutStore& s) {
             const std::string target = s.AddSplash("piped");
             const auto splash = s.Folder() / "piped" / "Web" / "splash.bmp";
             std::filesystem::remove(splash);
             ASSERT_EQ(::mkfifo(splash.c_str(), 0600), 0);
             s.AddPackage("Manager", {{"ProductName", "Harbormon"}, {"Target", target}});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AboutStore store("fallback");
        c.fill(store);
        const std::string png = (store.Folder() / "about.png").string();
        ASSERT_EQ(RunInfopane(png), 0);
        EXPECT_EQ(std::filesystem::exists(store.RegistryFile()), c.storeMade);
        Picture p(png);
        ASSERT_TRUE(p.Ok());
        const CRect r = Locate(p).placeholder;
        const COLORREF background = p.At(r.left - 1, r.top - 1);
        EXPECT_EQ(p.At(r.left, r.top), background);
        EXPECT_EQ(p.At(r.right - 1, r.bottom - 1), background);
        EXPECT_EQ(p.At(r.CenterPoint().x, r.CenterPoint().y), background);
    }
}

TEST(InfopaneScreenshot, AnUnwritableFileFailsTheRun)
{
    AboutStore store("unwritable");
    EXPECT_NE(RunInfopane((store.Folder() / "no-such-folder" / "about.png").string()), 0);
}

}  // namespace
