/*
 * Builds the text of the two scripts that replace the program file after it has ended, and runs
 * neither. The Linux text is constant and takes its values as arguments, while the Windows text
 * has its paths and process id written into it. Both move the old program aside before the new one
 * takes its name, so a failed second move can be undone from the backup. Only the Linux script
 * watches the new copy after starting it; the Windows one ends its work with the start command.
 */
#include "update/GuncellemeBetikleri.h"

#include <QStringList>

#include <algorithm>

namespace nuvra {

// The new copy counts as started only when the marker holds exactly the expected version, so an
// older or half-written marker just means another poll. The script deletes any old marker before
// the start for the same reason. Polls are 0.1 s apart, so a limit of 30 s is 300 rounds. The
// program replaces its subshell through exec, which makes CHILD the program's own process id, the
// one that is polled, waited for and killed. The state in /proc is read after the last ")" because
// a process name may itself hold spaces or brackets.
QString LinuxGuncellemeBetigi() {
    // The text must begin directly after the opening bracket, because "#!" counts only as the
    // first two bytes of a file. Being a raw string, it keeps backslashes, quotes and "%" as the
    // shell needs them. The file names and the NUVRA_GUNCELLEME_ISARETI variable in it must match
    // those in GuncellemeBaslangici.cpp, or the new copy's report is missed and a working update
    // is rolled back. A rollback restarts the old program with the variable unset, so that copy
    // reports nothing. After a success the backup stays on disk until the next run deletes it.
    return QStringLiteral(R"SH(#!/bin/sh
# NuvraM update: wait for the old program, swap it for the new one, start it, and keep it only when it
# reports that it started; otherwise the old program comes back.
EXE=$1
NEW=$2
BACKUP=$3
DOWNLOADED=$4
LOGFILE=$5
PID=$6
WAIT=${7:-30}
VERSION=$8
START_WAIT=${9:-30}
DIR=$(dirname -- "$LOGFILE")
MARKER="$DIR/nuvram_update_basladi"
ROLLBACK="$DIR/nuvram_update_geri_donus.txt"
CHILD=

log() { printf '[%s] %s\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$*" >> "$LOGFILE"; }

# $1: the start marker the new copy writes its version into once its window shows; empty for none.
start_program() {
    log "Starting: $EXE"
    if [ -n "$1" ]; then
        ( cd "$(dirname -- "$EXE")" && NUVRA_GUNCELLEME_ISARETI=$1 exec "$EXE" ) </dev/null >/dev/null 2>&1 &
    else
        ( cd "$(dirname -- "$EXE")" && unset NUVRA_GUNCELLEME_ISARETI && exec "$EXE" ) </dev/null >/dev/null 2>&1 &
    fi
    CHILD=$!
}

# Running and not a zombie.
alive() {
    st=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    st=${st##*) }
    [ "${st%% *}" != Z ]
}

rollback() {
    log "Rolling back: $1"
    if [ -n "$CHILD" ] && alive "$CHILD"; then
        kill "$CHILD" 2>/dev/null
        i=0
        while alive "$CHILD" && [ "$i" -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$CHILD" 2>/dev/null
    fi
    if mv -f -- "$BACKUP" "$EXE"; then
        log "Backup restored"
        printf '%s\n' "$1" > "$ROLLBACK"
        start_program ""
        log "Start result: rolled back to the previous program ($1)"
    else
        log "KRITIK HATA: yedek geri alinamadi"
        log "Start result: failed, no program in place ($1)"
    fi
    rm -f -- "$MARKER" "$0"
    exit 1
}

log "NuvraM Update Script Started"
log "Waiting for PID $PID"
i=0
while kill -0 "$PID" 2>/dev/null; do
    if [ "$i" -ge $((WAIT * 10)) ]; then
        log "Killing PID $PID"
        kill -9 "$PID" 2>/dev/null
        sleep 1
        break
    fi
    sleep 0.1
    i=$((i + 1))
done
log "PID $PID ended"

rm -f -- "$BACKUP"
log "Moving $EXE to backup"
if ! mv -f -- "$EXE" "$BACKUP"; then
    log "Move to backup failed, retrying"
    sleep 1
    if ! mv -f -- "$EXE" "$BACKUP"; then
        log "KRITIK HATA: mevcut dosya tasinamadi"
        log "Start result: not started, the old program was left in place"
        rm -f -- "$0"
        exit 1
    fi
fi
log "Move to backup result: 0"

log "Moving $NEW to $EXE"
if ! mv -f -- "$NEW" "$EXE"; then
    log "HATA: yeni dosya yerine konamadi, yedek geri aliniyor"
    rollback "yeni dosya yerine konamadi"
fi
chmod 755 -- "$EXE"
log "Swapped in, waiting up to $START_WAIT s for version $VERSION to report its start"

rm -f -- "$MARKER"
start_program "$MARKER"
i=0
while :; do
    if [ -f "$MARKER" ] && [ "$(head -c 64 -- "$MARKER")" = "$VERSION" ]; then
        break
    fi
    if ! alive "$CHILD"; then
        wait "$CHILD"
        rollback "yeni surum baslar baslamaz kapandi (cikis kodu $?)"
    fi
    if [ "$i" -ge $((START_WAIT * 10)) ]; then
        rollback "yeni surum $START_WAIT sn icinde baslamadi"
    fi
    sleep 0.1
    i=$((i + 1))
done
log "Update completed successfully"
log "Start result: version $VERSION started"

rm -f -- "$DOWNLOADED" "$MARKER"
log "Script finished"
rm -f -- "$0"
exit 0
)SH");
}

// The old program is ended by APid at once, then given 2 s to release its file. If the move to the
// backup fails, the script ends every process with the program's file name and tries once more; a
// second failure stops it before the new file is touched. If the new file cannot be moved in, the
// backup is moved back. Both failures pause, so the console window stays readable.
QString WindowsGuncellemeBetigi(const QString& AExe, const QString& ANew, const QString& ABackup,
                                const QString& AFileName, const QString& ALog, long APid) {
    // In a batch file "%%" stands for one "%", so "C:/a%b/x.exe" is written as "C:/a%%b/x.exe"; a
    // single "%" would be taken as the start of a variable. The lambda takes its argument by value
    // because replace() changes the string in place.
    const auto y = [](QString AYol) { return AYol.replace(QLatin1Char('%'), QStringLiteral("%%")); };
    const QString exe = y(AExe), yeni = y(ANew), yedek = y(ABackup), dosya = y(AFileName), log = y(ALog);
    const QString pid = QString::number(APid);
    const QString q = QStringLiteral("\"");
    // Order matters here: the code page is switched to 65001 before the first path, so that
    // non-ASCII paths are read as UTF-8. The file name for "taskkill /IM" is what follows the last
    // separator of either kind: "C:/Nuvra/app.exe" has it at index 8, so mid(9) gives "app.exe",
    // and a name without a separator gives mid(0), the whole name. Inside the bracketed block the
    // retry is tested with "if errorlevel 1", which looks at run time, whereas "%errorlevel%"
    // would be filled in when the block is read. The last line lets the script delete itself while
    // it runs.
    const QStringList satirlar{
        QStringLiteral("@echo off"),
        QStringLiteral("chcp 65001 >nul"),
        QString(),
        QStringLiteral(":: Log dosyasina yaz"),
        QStringLiteral("set LOGFILE=") + log,
        QStringLiteral("echo [%date% %time%] NuvraM Update Script Started > \"%LOGFILE%\""),
        QString(),
        QStringLiteral("echo NuvraM Guncelleme Baslatiliyor..."),
        QStringLiteral("echo PID to kill: ") + pid,
        QStringLiteral("echo."),
        QString(),
        QStringLiteral(":: Uygulamayi kapat (PID ile)"),
        QStringLiteral("echo Uygulama kapatiliyor..."),
        QStringLiteral("echo [%date% %time%] Killing PID ") + pid + QStringLiteral(" >> \"%LOGFILE%\""),
        QStringLiteral("taskkill /PID ") + pid + QStringLiteral(" /F >nul 2>&1"),
        QStringLiteral("echo [%date% %time%] Taskkill result: %errorlevel% >> \"%LOGFILE%\""),
        QString(),
        QStringLiteral(":: Kapanmasini bekle"),
        QStringLiteral("timeout /t 2 /nobreak >nul"),
        QString(),
        QStringLiteral(":: Eski backup varsa sil"),
        QStringLiteral("if exist ") + q + yedek + QStringLiteral("\" del /f /q ") + q + yedek + q,
        QString(),
        QStringLiteral(":: Mevcut exe'yi backup'a tasi"),
        QStringLiteral("echo Yedek olusturuluyor..."),
        QStringLiteral("echo [%date% %time%] Moving ") + exe + QStringLiteral(" to backup >> \"%LOGFILE%\""),
        QStringLiteral("if exist ") + q + exe + QStringLiteral("\" move /y ") + q + exe +
            QStringLiteral("\" ") + q + yedek + q,
        QStringLiteral("echo [%date% %time%] Move to backup result: %errorlevel% >> \"%LOGFILE%\""),
        QStringLiteral("if errorlevel 1 ("),
        QStringLiteral("    echo HATA: Mevcut dosya tasinamadi!"),
        QStringLiteral("    echo Tekrar deneniyor..."),
        QStringLiteral("    timeout /t 2 /nobreak >nul"),
        QStringLiteral("    taskkill /IM ") +
            exe.mid(std::max(exe.lastIndexOf(QLatin1Char('\\')), exe.lastIndexOf(QLatin1Char('/'))) + 1) +
            QStringLiteral(" /F >nul 2>&1"),
        QStringLiteral("    timeout /t 1 /nobreak >nul"),
        QStringLiteral("    move /y ") + q + exe + QStringLiteral("\" ") + q + yedek + q,
        QStringLiteral("    if errorlevel 1 ("),
        QStringLiteral("        echo KRITIK HATA: Dosya hala kilitli!"),
        QStringLiteral("        pause"),
        QStringLiteral("        exit /b 1"),
        QStringLiteral("    )"),
        QStringLiteral(")"),
        QString(),
        QStringLiteral(":: Yeni exe'yi yerine koy"),
        QStringLiteral("echo Yeni surum yukleniyor..."),
        QStringLiteral("echo [%date% %time%] Moving ") + yeni + QStringLiteral(" to ") + exe +
            QStringLiteral(" >> \"%LOGFILE%\""),
        QStringLiteral("move /y ") + q + yeni + QStringLiteral("\" ") + q + exe + q,
        QStringLiteral("echo [%date% %time%] Move new exe result: %errorlevel% >> \"%LOGFILE%\""),
        QStringLiteral("if errorlevel 1 ("),
        QStringLiteral("    echo HATA: Yeni dosya kopyalanamadi!"),
        QStringLiteral("    if exist ") + q + yedek + QStringLiteral("\" move /y ") + q + yedek +
            QStringLiteral("\" ") + q + exe + q,
        QStringLiteral("    pause"),
        QStringLiteral("    exit /b 1"),
        QStringLiteral(")"),
        QString(),
        QStringLiteral(":: Basarili - uygulamayi baslat"),
        QStringLiteral("echo Guncelleme tamamlandi!"),
        QStringLiteral("echo [%date% %time%] Update completed successfully >> \"%LOGFILE%\""),
        QStringLiteral("echo Uygulama yeniden baslatiliyor..."),
        QStringLiteral("echo [%date% %time%] Starting: ") + exe + QStringLiteral(" >> \"%LOGFILE%\""),
        QStringLiteral("timeout /t 1 /nobreak >nul"),
        QStringLiteral("start \"\" \"") + exe + q,
        QStringLiteral("echo [%date% %time%] Start result: %errorlevel% >> \"%LOGFILE%\""),
        QString(),
        QStringLiteral(":: Temizlik"),
        QStringLiteral("if exist ") + q + dosya + QStringLiteral("\" del /f /q ") + q + dosya + q,
        QString(),
        QStringLiteral(":: DEBUG: Hata varsa bekle"),
        QStringLiteral("if errorlevel 1 pause"),
        QString(),
        QStringLiteral(":: Batch dosyasini sil"),
        QStringLiteral("(goto) 2>nul & del \"%~f0\""),
    };
    QString metin;
    // Each entry gets its own line end, the last one too; an empty entry becomes a blank line.
    for (const QString& s : satirlar)
        metin += s + QStringLiteral("\r\n");
    return metin;
}

} // namespace nuvra
