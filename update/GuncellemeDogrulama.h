#pragma once
// What a downloaded update must pass before anything is swapped: its Ed25519 signature (when the settings
// name a key), and that the staged program is a program of this machine that runs and reports the
// manifest's version. Each check answers nullopt when it passes, else the reason in one line (for the log
// and the card). Worker threads: the version check runs the program and waits for it (10 s at most).

#include <QByteArray>
#include <QString>

#include <optional>

namespace nuvra {

// Checks the base64 Ed25519 signature AImzaBase64 of the file AYol against the base64 public key
// AAnahtarBase64 (32 bytes raw). The file is mapped, not read into memory.
std::optional<QString> ImzaDenetimi(const QString& AYol, const QString& AImzaBase64,
                                    const QString& AAnahtarBase64);

// True for a base64 text that decodes to a 32-byte Ed25519 public key OpenSSL accepts.
bool ImzaAnahtariGecerli(const QString& AAnahtarBase64);

// An ELF executable of this machine (class, byte order and machine of the running program) with its run
// bit set for the owner.
std::optional<QString> ProgramDenetimi(const QString& AYol);

// Runs AYol with "--surum" and no other argument: it must end within the limit with exit code 0 and print
// exactly ASurum (one trailing line feed allowed) on standard output.
std::optional<QString> SurumDenetimi(const QString& AYol, const QString& ASurum, int AZamanSiniriMs = 10000);

// A version the manifest may name: digits and dots only, starting and ending with a digit, at most 32
// characters. Pure.
bool SurumMetniGecerli(const QString& ASurum);

} // namespace nuvra
