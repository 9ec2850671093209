// The program users start (`varlo`). It loads no more than Qt's core and network libraries: when a
// program runs already for this user and settings folder, it hands the addresses of its command line
// over and ends at once (a link clicked in a mail program then costs a few milliseconds, not a second
// web engine); --help, --version and a command line in error are answered here as the browser would.
// Otherwise it becomes the browser (`varlo-browser` beside it), with the same arguments and the same
// process id.
#include <QCoreApplication>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "app/commandline.h"

namespace {
// The browser program beside this one.
std::string browserProgram() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = length > 0 ? std::string(self, std::size_t(length)) : std::string();
    const std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/varlo-browser";
}
} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerBeforeStart(argc, argv))
        return *status;
    const std::string browser = browserProgram();
    execv(browser.c_str(), argv);
    std::fprintf(stderr, "varlo: cannot start %s: %s\n", browser.c_str(), std::strerror(errno));
    return 127;
}
