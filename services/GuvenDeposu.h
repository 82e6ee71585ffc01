#pragma once
// The trust store every HTTPS request verifies against: the system store plus the optional extra CA file.
//
// Parsing the system bundle is most of what a small request costs, so the store is built once and shared
// by every request (OpenSSL's store locks itself for concurrent verification). The extra CA file is read
// again only when it changes (its inode, size or times), so editing the setting's file takes effect at the
// next request without a restart. Thread rules: any thread.

#include <QString>

#include <curl/curl.h>
#include <openssl/x509.h>

#include <cstdint>
#include <memory>
#include <variant>

namespace nuvra {

struct X509DepoBirak {
    void operator()(X509_STORE* A) const { X509_STORE_free(A); }
};
// One reference to a shared store.
using TGuvenDeposuPtr = std::unique_ptr<X509_STORE, X509DepoBirak>;

// The store for the extra CA file AEkCa (empty for none), or the reason it cannot be used: "CA dosyasi
// okunamadi: <path> (<reason>)" or "CA dosyasinda sertifika yok: <path>".
std::variant<TGuvenDeposuPtr, QString> GuvenDeposu(const QString& AEkCa);

// How many stores were built from files so far (the system store counts once, every reading of an extra
// CA file once): what a benchmark reads to tell a shared store from one built per request.
std::uint64_t GuvenDeposuKurulumSayisi();

// Has the transfer AKolu verify the peer and its host name against the store *ADepo alone (libcurl loads no
// certificates itself); a null store fails the handshake. *ADepo must outlive the transfer.
void CurlGuvenDeposunaBagla(CURL* AKolu, X509_STORE* const* ADepo);

} // namespace nuvra
