#pragma once
// Making the certificates of a loopback TLS server with OpenSSL: a certificate authority and a server
// certificate it signs (EC P-256 keys, SHA-256 signatures), written as PEM files. Shared by the local
// ecosystem's server and the tests' throw-away servers, so both speak exactly the same TLS. Plain C++ (no
// Qt); every function throws std::runtime_error naming the OpenSSL step that failed.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>

namespace nuvra::sertifika {

struct AnahtarSil {
    void operator()(EVP_PKEY* A) const { EVP_PKEY_free(A); }
};
struct SertifikaSil {
    void operator()(X509* A) const { X509_free(A); }
};
using AnahtarPtr = std::unique_ptr<EVP_PKEY, AnahtarSil>;
using SertifikaPtr = std::unique_ptr<X509, SertifikaSil>;

// Throws "OpenSSL: " + AAdim unless ATamam.
void Gerekli(bool ATamam, const char* AAdim);

AnahtarPtr AnahtarUret();

// A self-signed CA certificate (pathlen 0, for signing certificates only) for AAnahtar, valid from an hour
// ago for AGun days, its subject O=AKurum, CN=ACn.
SertifikaPtr CaKur(EVP_PKEY* AAnahtar, const std::string& AKurum, const std::string& ACn, int AGun);

// A server certificate for AAnahtar (serverAuth), subject O=AKurum, CN=ACn, naming the subject alternative
// names ASan ("DNS:a,DNS:b,IP:127.0.0.1"), signed by ACa with ACaAnahtari, valid from an hour ago for AGun
// days.
SertifikaPtr SunucuKur(EVP_PKEY* AAnahtar, const std::string& AKurum, const std::string& ACn,
                       const std::string& ASan, X509* ACa, EVP_PKEY* ACaAnahtari, int AGun);

// Writes a certificate (ASertifika) or a private key (AAnahtar) as PEM, beside the target and renamed over
// it, so a reader never sees half a file; a key file is private to the user from its first byte.
void PemYaz(const std::filesystem::path& AYol, X509* ASertifika, EVP_PKEY* AAnahtar);

} // namespace nuvra::sertifika
