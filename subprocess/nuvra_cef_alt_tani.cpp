/*
 * Appends time-stamped lines to a log shared by several processes, and reads the process type from
 * the command line. TaniYaz drives the logging: it takes the clock, formats the line, settles the
 * folder, then opens, checks, writes and closes the file. The UTC offset is the only state kept
 * between calls; it is worked out on first use if YerelSaatiHazirla has not run.
 */
#include "subprocess/nuvra_cef_alt_tani.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvra::altsurec {

namespace {

long gUtcFarki = 0; // seconds east of UTC
// Kept apart from the offset because 0 is a valid offset.
bool gFarkHazir = false;

} // namespace

namespace {

std::string SonEgik(std::string AKlasor) {
    if (AKlasor.empty() || AKlasor.back() != '/')
        AKlasor += '/';
    return AKlasor;
}

// A folder of this user's that nobody else may enter or read.
bool OzelKlasorMu(const std::string& AKlasor) {
    struct stat bilgi {};
    // lstat does not follow a link, so a link to a folder fails S_ISDIR; the mask 077 refuses any
    // group or other permission bit.
    return ::lstat(AKlasor.c_str(), &bilgi) == 0 && S_ISDIR(bilgi.st_mode) && bilgi.st_uid == ::geteuid() &&
           (bilgi.st_mode & 077) == 0;
}

std::string CalismaKlasoru() {
    const char* calisma = std::getenv("XDG_RUNTIME_DIR");
    if (!calisma || !*calisma)
        return {};
    std::string klasor = calisma;
    // With a trailing slash lstat would follow a link, so slashes are stripped; the size check
    // keeps "/" itself.
    while (klasor.size() > 1 && klasor.back() == '/')
        klasor.pop_back();
    return OzelKlasorMu(klasor) ? klasor : std::string();
}

std::string GeciciOzelKlasor() {
    const char* gecici = std::getenv("TMPDIR");
    return SonEgik(gecici && *gecici ? gecici : "/tmp") + "nuvra-" + std::to_string(::geteuid());
}

} // namespace

std::string TaniDosyasi() {
    const std::string calisma = CalismaKlasoru();
    return SonEgik(calisma.empty() ? GeciciOzelKlasor() : calisma) + kTaniDosyaAdi;
}

std::string TaniSatiri(int ASaat, int ADakika, int ASaniye, int AMilisaniye, long APid,
                       std::string_view AMesaj) {
    char bas[64];
    std::snprintf(bas, sizeof bas, "%02d:%02d:%02d.%03d pid=%ld ", ASaat, ADakika, ASaniye, AMilisaniye,
                  APid);
    std::string satir = bas;
    satir.append(AMesaj);
    satir += "\r\n";
    return satir;
}

void YerelSaatiHazirla() {
    const std::time_t simdi = std::time(nullptr);
    std::tm yerel{};
    if (::localtime_r(&simdi, &yerel)) {
        gUtcFarki = yerel.tm_gmtoff;
        gFarkHazir = true;
    }
}

void TaniYaz(std::string_view AMesaj) {
    if (!gFarkHazir)
        YerelSaatiHazirla();
    timespec an{};
    ::clock_gettime(CLOCK_REALTIME, &an);
    // The remainder can be negative, hence the second addition: 3600 s with an offset of -18000
    // gives -14400, then 72000, which is 20:00.
    const long gunici = static_cast<long>(((an.tv_sec + gUtcFarki) % 86400 + 86400) % 86400);
    const std::string satir = TaniSatiri(
        static_cast<int>(gunici / 3600), static_cast<int>(gunici / 60 % 60), static_cast<int>(gunici % 60),
        static_cast<int>(an.tv_nsec / 1000000), static_cast<long>(::getpid()), AMesaj);
    // Only the fallback folder is ever created; the runtime folder must already exist.
    if (CalismaKlasoru().empty()) {
        const std::string klasor = GeciciOzelKlasor();
        ::mkdir(klasor.c_str(), 0700); // fails harmlessly when it is there; checked next
        if (!OzelKlasorMu(klasor))
            return;
    }
    // O_NONBLOCK keeps a FIFO without a reader from blocking the open.
    const int fd = ::open(TaniDosyasi().c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return;
    struct stat bilgi {};
    // Checks the opened descriptor, not the path, which could have changed meanwhile.
    if (::fstat(fd, &bilgi) == 0 && S_ISREG(bilgi.st_mode) && bilgi.st_uid == ::geteuid()) {
        // A file of an earlier version may be open to others.
        if ((bilgi.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        // One write per line: lines of processes writing at the same time stay whole.
        const ssize_t yazilan = ::write(fd, satir.data(), satir.size());
        (void)yazilan;
    }
    ::close(fd);
}

std::string SurecTuru(int argc, char** argv) {
    static const char kAnahtar[] = "--type=";
    // The first match wins; a bare "--type=" gives the same empty result as no switch.
    for (int i = 1; i < argc && argv[i]; ++i)
        if (std::strncmp(argv[i], kAnahtar, sizeof kAnahtar - 1) == 0)
            return argv[i] + sizeof kAnahtar - 1;
    return {};
}

} // namespace nuvra::altsurec
