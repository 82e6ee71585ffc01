// nuvra_devserver: the local stand-in of the web ecosystem. Serves the m., t., s. and kim. hosts of a
// *.localhost domain and the bare domain over HTTPS on 127.0.0.1, with a development CA of its own.
//
// Output contract for the scripts and test fixtures that start it: exactly one line on stdout,
// "HAZIR port=<n> ca=<path to ca.pem>", once it serves; everything else (request log, errors) on stderr.
// SIGTERM and SIGINT stop it cleanly; it also stops when its parent process ends.
//
// Beside it, unless --yabanci-port -1, a second listener answers for the same hosts with a certificate of
// a CA made for the run and never written anywhere (YabanciCa.h); its port is in the control host's
// /durum (Kontrol.h), where the hosts are also stopped, slowed and their requests counted.

#include "Ekosistem.h"
#include "GuncellemeDenemeleri.h"
#include "GuncellemeImzasi.h"
#include "Jwt.h"
#include "Secenekler.h"
#include "Sertifika.h"
#include "YabanciCa.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

using namespace nuvra::devserver;

namespace {

// Worker threads of each listener. The library serves every connection on one worker for its whole life
// (keep-alive included) and slow hosts hold theirs on purpose, so the pool is larger than its default.
constexpr std::size_t kIsParcacigi = 64;

bool Baslat(httplib::Server& ASunucu, std::thread& ADinleyici) {
    ADinleyici = std::thread([&ASunucu] { ASunucu.listen_after_bind(); });
    const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ASunucu.is_running() && std::chrono::steady_clock::now() < son)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ASunucu.is_running();
}

// Binds to 127.0.0.1:APort (0: any free port); the port, or -1.
int Bagla(httplib::Server& ASunucu, int APort) {
    if (APort == 0)
        return ASunucu.bind_to_any_port("127.0.0.1");
    return ASunucu.bind_to_port("127.0.0.1", APort) ? APort : -1;
}

// The secret that signs the identity tokens: random on the first start, then read back, so tokens that
// the program persisted stay valid across restarts of the server.
std::string JwtAnahtariHazirla(const std::filesystem::path& ADosya) {
    {
        std::ifstream f(ADosya);
        std::string s;
        if (f && std::getline(f, s) && s.size() >= 64)
            return s;
    }
    const std::string yeni = RastgeleHex(32);
    const int fd = ::open(ADosya.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("jeton sirri yazilamadi: " + ADosya.string());
    ::fchmod(fd, 0600);
    const std::string satir = yeni + "\n";
    const bool tamam = ::write(fd, satir.data(), satir.size()) == static_cast<ssize_t>(satir.size());
    ::close(fd);
    if (!tamam)
        throw std::runtime_error("jeton sirri yazilamadi: " + ADosya.string());
    return yeni;
}

int Calistir(const TSecenekler& ASecenekler) {
    const std::filesystem::path webapps = std::filesystem::absolute(
        ASecenekler.Webapps.empty() ? std::string(NUVRA_WEBAPPS_KLASORU) : ASecenekler.Webapps);
    if (!std::filesystem::is_directory(webapps)) {
        std::fprintf(stderr, "nuvra_devserver: sayfa klasoru yok: %s\n", webapps.c_str());
        return 1;
    }
    const std::filesystem::path durum = std::filesystem::absolute(ASecenekler.Durum);
    const std::string& alan = ASecenekler.Alan;
    const std::vector<std::string> adlar{"kim." + alan, "m." + alan, "t." + alan, "s." + alan, alan};
    std::vector<std::string> anaAdlar = adlar;
    anaAdlar.push_back("kontrol." + alan);
    // The foreign hosts beside the ecosystem's, for the tests of what the program does not trust.
    anaAdlar.push_back(kYabanciAlan);
    anaAdlar.push_back(std::string("kim.") + kYabanciAlan);
    const TSertifikaDosyalari sertifika = SertifikalariHazirla(durum, anaAdlar);
    const std::string jwtAnahtari = JwtAnahtariHazirla(durum / "jwt_anahtari");
    GuncellemeImzasiHazirla(durum);
    if (!ASecenekler.GuncellemeProgrami.empty()) {
        std::ifstream f(ASecenekler.GuncellemeProgrami, std::ios::binary);
        std::string program;
        if (f)
            program.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (program.empty()) {
            std::fprintf(stderr, "nuvra_devserver: guncelleme programi okunamadi: %s\n",
                         ASecenekler.GuncellemeProgrami.c_str());
            return 1;
        }
        YeniSurumProgramiAyarla(std::move(program));
    }

    httplib::SSLServer sunucu(sertifika.Sunucu.c_str(), sertifika.SunucuAnahtari.c_str());
    if (!sunucu.is_valid()) {
        std::fprintf(stderr, "nuvra_devserver: sertifika veya anahtar yuklenemedi (%s)\n", durum.c_str());
        return 1;
    }
    sunucu.new_task_queue = [] { return new httplib::ThreadPool(kIsParcacigi); };
    TEkosistem ekosistem(ASecenekler, webapps, jwtAnahtari);
    ekosistem.Kur(sunucu);

    std::unique_ptr<httplib::SSLServer> yabanci;
    if (ASecenekler.YabanciCaPort >= 0) {
        const TYabanciSertifika ys = YabanciSertifikaYap(adlar);
        yabanci = std::make_unique<httplib::SSLServer>(ys.Sertifika.get(), ys.Anahtar.get());
        if (!yabanci->is_valid()) {
            std::fprintf(stderr, "nuvra_devserver: taninmayan CA sertifikasi yuklenemedi\n");
            return 1;
        }
        yabanci->new_task_queue = [] { return new httplib::ThreadPool(kIsParcacigi); };
        ekosistem.Kur(*yabanci);
    }

    const int port = Bagla(sunucu, ASecenekler.Port);
    if (port <= 0) {
        std::fprintf(stderr, "nuvra_devserver: 127.0.0.1:%d dinlenemiyor (port kullanimda olabilir)\n",
                     ASecenekler.Port);
        return 1;
    }
    int yabanciPort = 0;
    if (yabanci) {
        yabanciPort = Bagla(*yabanci, ASecenekler.YabanciCaPort);
        if (yabanciPort <= 0) {
            std::fprintf(stderr, "nuvra_devserver: 127.0.0.1:%d dinlenemiyor (--yabanci-port)\n",
                         ASecenekler.YabanciCaPort);
            return 1;
        }
    }
    ekosistem.PortAyarla(port);
    ekosistem.YabanciCaPortuAyarla(yabanciPort);

    std::thread dinleyici, yabanciDinleyici;
    const bool basladi = Baslat(sunucu, dinleyici) && (!yabanci || Baslat(*yabanci, yabanciDinleyici));
    auto durdur = [&] {
        ekosistem.Kapat();
        sunucu.stop();
        if (yabanci)
            yabanci->stop();
        if (dinleyici.joinable())
            dinleyici.join();
        if (yabanciDinleyici.joinable())
            yabanciDinleyici.join();
    };
    if (!basladi) {
        std::fprintf(stderr, "nuvra_devserver: sunucu baslamadi\n");
        durdur();
        return 1;
    }

    std::fprintf(
        stderr,
        "nuvra_devserver: https://kim.%s/ (CA %s, sertifika %s), sayfalar %s, kontrol https://kontrol.%s/, "
        "taninmayan CA portu %d\n",
        ekosistem.Kok().c_str(), sertifika.CaYeni ? "yeni" : "mevcut",
        sertifika.SunucuYeni ? "yeni" : "mevcut", webapps.c_str(), ekosistem.Kok().c_str(), yabanciPort);
    std::fflush(stderr);
    std::printf("HAZIR port=%d ca=%s\n", port, sertifika.Ca.c_str());
    std::fflush(stdout);

    // The stop signals are blocked in every thread (see main) and taken here.
    sigset_t sinyaller;
    sigemptyset(&sinyaller);
    sigaddset(&sinyaller, SIGTERM);
    sigaddset(&sinyaller, SIGINT);
    int sinyal = 0;
    while (sunucu.is_running()) {
        const timespec bekleme{0, 500'000'000};
        sinyal = sigtimedwait(&sinyaller, nullptr, &bekleme);
        if (sinyal > 0)
            break;
    }
    std::fprintf(stderr, "nuvra_devserver: duruyor (%s)\n", sinyal > 0 ? strsignal(sinyal) : "dinleme bitti");
    durdur();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Block the stop signals before any thread exists, so every thread inherits the mask and only the main
    // thread's sigtimedwait receives them.
    sigset_t sinyaller;
    sigemptyset(&sinyaller);
    sigaddset(&sinyaller, SIGTERM);
    sigaddset(&sinyaller, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A server left behind by a crashed test or script would hold the port: end with the parent.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);

    TSecenekler secenekler;
    std::string hata;
    if (!SecenekleriOku(std::vector<std::string>(argv + 1, argv + argc), secenekler, hata)) {
        std::fprintf(stderr, "nuvra_devserver: %s\n%s", hata.c_str(), KullanimMetni().c_str());
        return 2;
    }
    if (secenekler.Yardim) {
        std::printf("%s", KullanimMetni().c_str());
        return 0;
    }
    try {
        return Calistir(secenekler);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuvra_devserver: %s\n", e.what());
        return 1;
    }
}
