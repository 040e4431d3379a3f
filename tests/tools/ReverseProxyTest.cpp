// The web host behind nginx on loopback, configured as the README says: a chart, the error
// picture and a static file, each asked for through the proxy, and a client past its request
// rate refused.
#include "JpegSize.h"
#include "support/HostProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

using namespace netglass::test;

namespace {

const std::string kWebhost = std::string(NETGLASS_BINARY_DIR) + "/tools/webhost/webhost";
const std::string kGraphlet = std::string(NETGLASS_BINARY_DIR) + "/web/libgraphlet.so";
const std::string kStoreTool = std::string(NETGLASS_BINARY_DIR) + "/tools/harbormon-store/harbormon-store";

// The nginx program on the PATH or in /usr/sbin; empty when there is none.
std::string FindNginx()
{
    std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/usr/local/sbin";
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t colon = std::min(path.find(':', at), path.size());
        const std::filesystem::path candidate = std::filesystem::path(path.substr(at, colon - at)) / "nginx";
        if (colon > at && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        at = colon + 1;
    }
    return {};
}

const std::filesystem::path kReadme = std::filesystem::path(NETGLASS_TEST_DATA) / ".." / ".." / "README.md";

// The README's nginx configuration, with its upstream servers turned into the one host on
// `upstream` and its listening address into loopback's `port`; empty when it has none.
std::string ReadmeConfiguration(int port, int upstream)
{
    std::ifstream readme(kReadme);
    std::string line;
    while (std::getline(readme, line) && line != "```nginx") {}
    std::string text;
    bool upstreamWritten = false;
    while (std::getline(readme, line) && line != "```") {
        const std::size_t first = line.find_first_not_of(' ');
        const std::string code = first == std::string::npos ? "" : line.substr(first);
        const std::string indent = line.substr(0, first == std::string::npos ? 0 : first);
        if (code.starts_with("server ") && code.ends_with(";")) {
            if (!std::exchange(upstreamWritten, true))
                text += indent + "server 127.0.0.1:" + std::to_string(upstream) + ";\n";
        } else if (code.starts_with("listen ")) {
            text += indent + "listen 127.0.0.1:" + std::to_string(port) + ";\n";
        } else {
            text += line + "\n";
        }
    }
    return upstreamWritten ? text : std::string();
}

// nginx in the foreground with the README's configuration and a pid file and logs of the
// test's own; stopped (and waited for) when the object goes.
class Nginx {
public:
    Nginx(const std::string& program, const std::filesystem::path& folder, const std::string& configuration, int port)
        : m_port(port)
    {
        const std::string f = folder.string();
        std::ofstream(folder / "nginx.conf") << "daemon off;\n"
                                                "worker_processes 1;\n"
                                                "pid "
                                             << f
                                             << "/nginx.pid;\n"
                                                "error_log "
                                             << f
                                             << "/error.log;\n"
                                                "events { worker_connections 64; }\n"
                                                "http {\n"
                                                "  access_log "
                                             << f
                                             << "/access.log;\n"
                                                "  client_body_temp_path "
                                             << f
                                             << "/body;\n"
                                                "  proxy_temp_path "
                                             << f
                                             << "/proxy;\n"
                                                "  fastcgi_temp_path "
                                             << f
                                             << "/fastcgi;\n"
                                                "  uwsgi_temp_path "
                                             << f
                                             << "/uwsgi;\n"
                                                "  scgi_temp_path "
                                             << f << "/scgi;\n"
                                             << configuration << "}\n";
        m_pid = fork();
        if (m_pid == 0) {
            execl(program.c_str(), program.c_str(), "-p", f.c_str(), "-c", (f + "/nginx.conf").c_str(), "-e",
                  (f + "/error.log").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Nginx()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    int Port() const { return m_port; }

    // Waits (bounded) until nginx accepts connections; false when it ended or never does.
    bool WaitReady() const
    {
        return WaitForPort(m_port, [this] { return m_pid <= 0 || waitpid(m_pid, nullptr, WNOHANG) != 0; });
    }

private:
    int m_port;
    pid_t m_pid = -1;
};

TEST(ReverseProxy, ChartsErrorPicturesAndStaticFilesThroughNginx)
{
    const std::string nginx = FindNginx();
    if (nginx.empty())
        GTEST_SKIP() << "nginx is not installed (scripts/common.sh installs it): the reverse proxy is not tried";
    const TempFolder folder("netglass-proxy");
    // nginx's worker may run as another user, and must reach its temporary folders in here.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
    const std::string store = folder.File("harbormon.sqlite3");
    ASSERT_EQ(std::system((kStoreTool + " --db " + store + " demo").c_str()), 0);
    std::filesystem::create_directory(folder.Path() / "static");
    std::ofstream(folder.Path() / "static" / "page.txt") << "static";

    HostProcess host(kWebhost, {"--static", (folder.Path() / "static").string(), kGraphlet}, {"HARBORMON_DB=" + store});
    ASSERT_TRUE(host.WaitReady());
    const int port = FreePort();
    const std::string configuration = ReadmeConfiguration(port, host.Port());
    ASSERT_FALSE(configuration.empty()) << "no nginx configuration with an upstream server in " << kReadme;
    const Nginx proxy(nginx, folder.Path(), configuration, port);
    ASSERT_TRUE(proxy.WaitReady()) << std::ifstream(folder.Path() / "error.log").rdbuf();

    struct Case {
        const char* name;
        std::string target;
        std::pair<int, int> picture;  // (0, 0): not a picture
        const char* body;             // nullptr: not checked
    };
    const Case cases[] = {
        {"a chart", "/Graphlet.dll?Chart&string=backbone", kChartSize, nullptr},
        {"the error picture", "/Graphlet.dll?Chart&string=", kErrorPictureSize, nullptr},
        {"a static file", "/page.txt", {0, 0}, "static"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse r = Get(proxy.Port(), c.target);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(JpegSize(r.body), c.picture);
        if (c.body != nullptr) {
            EXPECT_EQ(r.body, c.body);
        }
    }
    // One client asking faster than its rate, past its burst, is told so at once.
    int served = 0;
    int tooMany = 0;
    for (int i = 0; i < 60; ++i) {
        const int status = Get(proxy.Port(), "/page.txt").status;
        served += status == 200;
        tooMany += status == 429;
    }
    EXPECT_GT(served, 0);
    EXPECT_GT(tooMany, 0);
    EXPECT_EQ(served + tooMany, 60);
    EXPECT_EQ(host.Stop(), 0);
}

}  // namespace
