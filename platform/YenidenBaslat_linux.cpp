#include "platform/YenidenBaslat.h"

#include <QByteArray>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nuvra::platform {

namespace {

// The waiter: $0 is the program, $1 the process to wait for, $2 the bound in tenths of a second. Paths and
// numbers travel as arguments, never as part of the script text. A zombie (ended, not yet reaped by its
// parent) counts as ended.
const char* const kBetik = "i=0; "
                           "while [ \"$i\" -lt \"$2\" ] && kill -0 \"$1\" 2>/dev/null; do "
                           "case \"$(sed 's/.*) //' /proc/\"$1\"/stat 2>/dev/null)\" in Z*) break;; esac; "
                           "sleep 0.1; i=$((i+1)); "
                           "done; "
                           "exec \"$0\"";

// In the child between fork and exec only async-signal-safe calls are made.
void DigerTanimlayicilariKapat() {
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    rlimit r{};
    long ust = ::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur != RLIM_INFINITY
                   ? static_cast<long>(r.rlim_cur)
                   : 65536L;
    if (ust > 1048576L)
        ust = 1048576L;
    for (long fd = 3; fd < ust; ++fd)
        ::close(static_cast<int>(fd));
}

} // namespace

long GecikmeliYenidenBaslat(const QString& AProgram, const QString& ANeden, long ABeklenecekPid) {
    try {
        const QFileInfo program(AProgram);
        if (AProgram.isEmpty() || !program.isAbsolute())
            return -1;
        // Everything the child needs is made before fork.
        const std::string yol = AProgram.toLocal8Bit().toStdString();
        const std::string klasor = program.absolutePath().toLocal8Bit().toStdString();
        const std::string pid =
            std::to_string(ABeklenecekPid > 0 ? ABeklenecekPid : static_cast<long>(::getpid()));
        const std::string sinir = std::to_string(kYenidenBaslatBeklemeSn * 10);
        std::vector<const char*> argv = {"sh",        "-c",          kBetik, yol.c_str(),
                                         pid.c_str(), sinir.c_str(), nullptr};

        const std::string nedenAdi = std::string(kYenidenBaslatmaNedeniDegiskeni) + "=";
        const std::string nedenDegiskeni = nedenAdi + ANeden.simplified().toUtf8().toStdString();
        std::vector<const char*> envp;
        for (char** e = environ; e && *e; ++e) {
            if (std::strncmp(*e, nedenAdi.c_str(), nedenAdi.size()) != 0)
                envp.push_back(*e);
        }
        envp.push_back(nedenDegiskeni.c_str());
        envp.push_back(nullptr);

        const pid_t cocuk = ::fork();
        if (cocuk < 0)
            return -1;
        if (cocuk == 0) {
            DigerTanimlayicilariKapat();
            // Signals the program blocked or ignored are not the new copy's business.
            sigset_t bos;
            sigemptyset(&bos);
            ::sigprocmask(SIG_SETMASK, &bos, nullptr);
            for (int s : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD})
                ::signal(s, SIG_DFL);
            if (::chdir(klasor.c_str()) != 0)
                ::_exit(127);
            ::execve("/bin/sh", const_cast<char* const*>(argv.data()), const_cast<char* const*>(envp.data()));
            ::_exit(127);
        }
        return static_cast<long>(cocuk);
    } catch (...) {
        return -1;
    }
}

} // namespace nuvra::platform
