/*
 * Turns settings, paths and an existing switch list into a plan for starting Chromium, and applies
 * that plan in a separate step. GpuKipiniCoz settles the GPU mode; the plan builder does not call
 * it, so it needs a name already resolved. The mode and the extra switches become GPU settings,
 * which are joined with the logging, autoplay and DevTools switches into one environment value.
 * Building a plan only fills a structure; applying it changes the process, and has to happen
 * before Qt WebEngine starts Chromium, which reads these variables then.
 */
#include "engines/CefPlani.h"

#include "engines/CefCalismaZamani.h"
#include "platform/Klasorler.h"
#include "platform/WebCalismaZamani.h"

#include <QDir>
#include <QFileInfo>

namespace nuvra {

namespace {

bool ModAdi(const QString& AKip) {
    return AKip == QLatin1String(kGpuYazilim) || AKip == QLatin1String(kGpuWebgl) ||
           AKip == QLatin1String(kGpuWebglDonanim) || AKip == QLatin1String(kGpuDonanim);
}

// Appends to a comma-separated list without a leading comma: "A" and then "B" gives "A,B".
void ListeyeEkle(QString& AListe, const QString& ADeger) {
    if (!AListe.isEmpty())
        AListe += QLatin1Char(',');
    AListe += ADeger;
}

// The switches a mode adds by itself. The software and hardware modes add none here; software is
// expressed through EnableGPU instead.
QList<TCefAnahtari> ModunAnahtarlari(const QString& AKip) {
    const auto a = [](const char* AAd, const char* ADeger = "") {
        return TCefAnahtari{QString::fromLatin1(AAd), QString::fromLatin1(ADeger)};
    };
    if (AKip == QLatin1String(kGpuWebgl))
        return {a("--use-angle", "swiftshader"),
                a("--enable-unsafe-swiftshader"),
                a("--ignore-gpu-blocklist"),
                a("--disable-gpu-compositing"),
                a("--disable-gpu-rasterization"),
                a("--disable-accelerated-2d-canvas"),
                a("--disable-accelerated-video-decode")};
    if (AKip == QLatin1String(kGpuWebglDonanim))
        return {a("--ignore-gpu-blocklist"), a("--disable-gpu-compositing"), a("--disable-gpu-rasterization"),
                a("--disable-accelerated-2d-canvas")};
    return {};
}

} // namespace

// An explicitly named mode wins, ignoring case and surrounding blanks. Otherwise the callbacks
// decide, and an empty callback counts as "no". The adapter is asked about only when the first
// callback says yes, so that probe is skipped on other systems.
QString GpuKipiniCoz(const QString& AGpuKipi, const std::function<bool()>& ANuvraXSistemi,
                     const std::function<bool()>& AAdaptorVar) {
    const QString kip = AGpuKipi.trimmed().toLower();
    if (ModAdi(kip))
        return kip;
    if (ANuvraXSistemi && ANuvraXSistemi())
        return QString::fromLatin1(AAdaptorVar && AAdaptorVar() ? kGpuWebglDonanim : kGpuYazilim);
    return QString::fromLatin1(kGpuDonanim);
}

QString TCefAnahtari::Metin() const {
    return Deger.isEmpty() ? Ad : Ad + QLatin1Char('=') + Deger;
}

// AGpuKipi is compared exactly, with no trimming or lower-casing, so it must come in the form
// GpuKipiniCoz returns.
TCefGpuAyarlari CefGpuAyarlari(const QString& AGpuKipi, const QString& AEkBayraklar) {
    TCefGpuAyarlari g;
    g.DisableFeatures = QString::fromLatin1(kCefKapaliOzellikler);
    for (const QString& parca : AEkBayraklar.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A piece without the leading dashes is dropped, so a value cannot contain a space: "--x=a
        // b" leaves "--x=a".
        if (!parca.startsWith(QStringLiteral("--")))
            continue;
        // Splits at the first '=' only: "--use-angle=gl" has it at index 11, giving "--use-angle"
        // and "gl", while "--x=a=b" keeps "a=b" as its value.
        const qsizetype esit = parca.indexOf(QLatin1Char('='));
        const QString ad = esit < 0 ? parca : parca.left(esit);
        const QString deger = esit < 0 ? QString() : parca.mid(esit + 1);
        // Feature lists are merged rather than appended as switches, because Chromium keeps only
        // the last value of a repeated switch and the built-in list would be lost.
        if (ad.compare(QLatin1String("--disable-features"), Qt::CaseInsensitive) == 0)
            ListeyeEkle(g.DisableFeatures, deger);
        else if (ad.compare(QLatin1String("--enable-features"), Qt::CaseInsensitive) == 0)
            ListeyeEkle(g.EnableFeatures, deger);
        else
            g.Anahtarlar.append({ad, deger});
    }
    g.EnableGPU = AGpuKipi != QLatin1String(kGpuYazilim);
    // Added after the extra switches, so for a switch given in both places the mode's value comes
    // last and wins.
    g.Anahtarlar.append(ModunAnahtarlari(AGpuKipi));
    return g;
}

TCefBaslatmaPlani CefBaslatmaPlaniKur(const TCefPlanGirdisi& AGirdi) {
    TCefBaslatmaPlani p;
    const TMotorAyarlari& a = AGirdi.Ayarlar;
    const TCefGpuAyarlari gpu = CefGpuAyarlari(AGirdi.GpuKipi, a.EkBayraklar);
    const QString programKlasoru = SonEgikCizgiyle(QFileInfo(AGirdi.ProgramDosyasi).path());

    p.ProfilKoku = SonEgikCizgiyle(AGirdi.VeriKlasoru) + QStringLiteral("cef");
    p.OnbellekKlasoru = p.ProfilKoku + QStringLiteral("/onbellek");
    // Beside the program's own log: "logs" in the program folder, or the XDG log folder of a package install.
    const QString logKlasoru = AGirdi.LogKlasoru.isEmpty() ? programKlasoru + QStringLiteral("logs")
                                                           : QDir::cleanPath(AGirdi.LogKlasoru);
    p.GunlukDosyasi = logKlasoru + QStringLiteral("/cef_gunluk.txt");
    p.GunlugeYaz = a.GunlukAcik();
    p.Klasorler = {p.ProfilKoku, logKlasoru};
    p.AltSurecProgrami = AGirdi.AltSurecProgrami;
    // The fallback to the program itself goes into a separate field; AltSurecProgrami stays empty,
    // so it still tells whether a sub-process program was supplied.
    p.CalistirilacakAltSurec =
        AGirdi.AltSurecProgrami.isEmpty() ? AGirdi.ProgramDosyasi : AGirdi.AltSurecProgrami;

    // The wrapper's own settings.
    QStringList b;
    b << QStringLiteral("--lang=") + QString::fromLatin1(kCefDili);
    b << QStringLiteral("--disable-features=") + gpu.DisableFeatures;
    if (!gpu.EnableFeatures.isEmpty())
        b << QStringLiteral("--enable-features=") + gpu.EnableFeatures;
    if (!gpu.EnableGPU)
        b << QStringLiteral("--disable-gpu");
    b << QStringLiteral("--disable-component-update") << QStringLiteral("--disable-background-networking")
      << QStringLiteral("--metrics-recording-only");
    // Level 0 lets informational messages through, level 1 starts at warnings.
    b << (a.GunlukBilgi() ? QStringLiteral("--log-level=0") : QStringLiteral("--log-level=1"));
    if (a.DevtoolsPort > 0)
        b << QStringLiteral("--remote-debugging-port=") + QString::number(a.DevtoolsPort);

    // The switches added by the start, in the order they were added.
    QList<TCefAnahtari> ekler = gpu.Anahtarlar;
    if (a.GunlukAcik())
        ekler.append({QStringLiteral("--enable-logging"), {}});
    if (a.AutoplaySerbest != 0)
        ekler.append({QStringLiteral("--autoplay-policy"), QStringLiteral("no-user-gesture-required")});
    if (a.DevtoolsPort > 0)
        // Only the DevTools front end that the debugging server itself serves on loopback, never "*".
        ekler.append({QStringLiteral("--remote-allow-origins"),
                      QStringLiteral("http://127.0.0.1:") + QString::number(a.DevtoolsPort)});
    for (const TCefAnahtari& e : ekler)
        b << e.Metin();
    p.Bayraklar = b;

    // A switch already given in the environment is not given twice.
    const QStringList mevcut = AGirdi.MevcutBayraklar.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList tum = mevcut;
    // Whole texts are compared, so a switch counts as already given only when its value matches
    // too. Existing switches keep their place at the front.
    for (const QString& s : p.Bayraklar)
        if (!tum.contains(s))
            tum << s;
    p.Ortam.push_back({"QTWEBENGINE_CHROMIUM_FLAGS", tum.join(QLatin1Char(' '))});
    p.Ortam.push_back({"QTWEBENGINEPROCESS_PATH", p.CalistirilacakAltSurec});
    const QString calismaZamani = SonEgikCizgiyle(AGirdi.CalismaZamani);
    // The path ends in a slash here, which chopped(1) removes; the locales path below needs that
    // slash to join the folder name.
    if (AGirdi.KaynaklarVar)
        p.Ortam.push_back({"QTWEBENGINE_RESOURCES_PATH", calismaZamani.chopped(1)});
    if (AGirdi.DillerVar)
        p.Ortam.push_back({"QTWEBENGINE_LOCALES_PATH", calismaZamani + QString::fromLatin1(kCefDilKlasoru)});
    return p;
}

void CefBaslatmaPlaniniUygula(const TCefBaslatmaPlani& APlan) {
    for (const TCefOrtamDegeri& o : APlan.Ortam)
        platform::OrtamAyarla(o.Ad.constData(), o.Deger);
    // Chromium's log output goes to standard error, so redirecting it fills the log file.
    // GunlugeYaz comes from the same setting that adds --enable-logging.
    if (APlan.GunlugeYaz)
        platform::StandartHatayiDosyayaYonlendir(APlan.GunlukDosyasi);
}

} // namespace nuvra
