// libgraphlet.so as the web host sees it: three entry points and nothing else.
#include "isapi/FakeHost.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

using netglass::test::FakeRequest;

namespace {

const std::string kLibrary = std::string(NETGLASS_BINARY_DIR) + "/web/libgraphlet.so";

TEST(GraphletModule, ExportsOnlyTheEntryPoints)
{
    // Kept mapped after dlclose, as the web host keeps it: the font configuration that its error
    // images load stays reachable instead of turning into unreachable memory at the close.
    void* library = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << dlerror();
    auto version = reinterpret_cast<PFN_GETEXTENSIONVERSION>(dlsym(library, "GetExtensionVersion"));
    auto proc = reinterpret_cast<PFN_HTTPEXTENSIONPROC>(dlsym(library, "HttpExtensionProc"));
    auto terminate = reinterpret_cast<PFN_TERMINATEEXTENSION>(dlsym(library, "TerminateExtension"));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(proc, nullptr);
    ASSERT_NE(terminate, nullptr);
    // The server object's members stay inside the library.
    EXPECT_EQ(dlsym(library, "g_nBusyCount"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN18CGraphletExtension12GetErrorTextEi"), nullptr);

    HSE_VERSION_INFO info{};
    EXPECT_TRUE(version(&info));
    EXPECT_EQ(info.dwExtensionVersion, 0x00040000u);
    EXPECT_STREQ(info.lpszExtensionDesc, "Graphlet Extension");

    struct Case {
        const char* name;
        const char* query;
        const char* status;
    };
    const Case cases[] = {
        {"no command reaches Default", "", "200 OK"},
        {"Chart without a task name", "Chart", "400 Bad Request"},
        {"a command it does not have", "Nope", "501 Not Implemented"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRequest request = FakeRequest::Get(c.query);
        EXPECT_EQ(proc(request.Ecb()), HSE_STATUS_SUCCESS);
        EXPECT_EQ(request.m_status, c.status);
        EXPECT_EQ(request.m_headerCalls, 1);
    }
    EXPECT_TRUE(terminate(HSE_TERM_MUST_UNLOAD));
    EXPECT_EQ(dlclose(library), 0);
}

}  // namespace
