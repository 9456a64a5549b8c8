/*
 * Supplies a certificate and its private key as PEM text, from named files, from the data folder
 * or freshly made. loadOrCreateCertificate tries these in that order, and only the last writes to
 * disk. Generation finishes both texts in memory first, so a failure there leaves the saved files
 * untouched. Failed checks surface as exceptions, and the owning pointers free the OpenSSL objects
 * on the way out.
 */
#include "certificate.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace velmora {

namespace {

// The deleter is the free function itself, carried in the type: integral_constant converts to the
// function pointer when unique_ptr calls it. No pointer to it is stored, and a null object is not
// freed.
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("certificate generation failed: ") + what);
}

// BIO_get_mem_data points into the BIO's own buffer, which has no terminating zero. The text is
// therefore copied by length while the BIO still lives.
std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject because it signs itself. The "hash" key
    // identifier is computed from the subject's public key, so that key must be set before this is
    // called.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext stores a copy, so ext is still freed here; -1 appends it after the others.
    check(ext && X509_add_ext(cert, ext.get(), -1) == 1, "extension");
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary file sits beside its target, so the rename stays within one file system and
// replaces the old file in one step.
void writeFile(const std::filesystem::path& path, const std::string& text, bool secret) {
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot write " + tmp);
        // The mode is narrowed while the file is still empty, before the key's text goes in, and
        // the rename keeps it.
        if (secret)
            ::chmod(tmp.c_str(), 0600);
        out << text;
        // Flushing here brings out a write error, such as a full disk, before the rename replaces
        // the target.
        if (!out.flush())
            throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);  // never leaves half a key behind
}

}  // namespace

CertificatePair generateSelfSigned() {
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    Owned<X509, X509_free> cert(X509_new());
    check(cert != nullptr, "certificate");
    // The version field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    serial[0] &= 0x7f;  // a positive serial number
    Owned<BIGNUM, BN_free> bn(BN_bin2bn(serial, sizeof serial, nullptr));
    check(bn && BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get())), "serial");
    // Valid from an hour ago, so a client whose clock runs slightly behind still accepts it, until
    // 825 days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 825);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Velmora"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Velmora stand-in server"),
                               -1, -1, 0);
    // Issuer equal to subject makes it self-issued. The name is copied, so its entries must be
    // complete by this point.
    X509_set_issuer_name(cert.get(), name);
    // CA:TRUE lets a client take this very certificate as the authority it trusts.
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    // Clients match the host they dial against this list, so a connection by another name or
    // address fails the host check.
    addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost,IP:::1");
    // Signed last because the signature covers all the fields above; a later change would
    // invalidate it. Success returns the signature's length, hence the test for more than zero.
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    Owned<BIO, BIO_free_all> certBio(BIO_new(BIO_s_mem()));
    Owned<BIO, BIO_free_all> keyBio(BIO_new(BIO_s_mem()));
    check(certBio && keyBio, "memory");
    check(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "pem");
    // No cipher is given, so the key's PEM is unencrypted and the file's mode is what restricts
    // reading it.
    check(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                   nullptr) == 1,
          "pem");
    CertificatePair pair;
    pair.certPem = bioText(certBio.get());
    pair.keyPem = bioText(keyBio.get());
    pair.generated = true;
    return pair;
}

CertificatePair loadOrCreateCertificate(const std::string& certFile, const std::string& keyFile,
                                        const std::string& dataDir) {
    // The certificate's name alone decides: once it is given, the key file must be readable too,
    // and the data folder is not consulted.
    if (!certFile.empty()) {
        CertificatePair pair{readFile(certFile), readFile(keyFile), certFile, false};
        return pair;
    }
    const std::filesystem::path dir(dataDir);
    const auto certPath = dir / "server-cert.pem";
    const auto keyPath = dir / "server-key.pem";
    // A certificate works only with its own key, so if either file is missing both are made anew.
    if (std::filesystem::exists(certPath) && std::filesystem::exists(keyPath)) {
        return {readFile(certPath.string()), readFile(keyPath.string()), certPath.string(), false};
    }
    std::filesystem::create_directories(dir);
    CertificatePair pair = generateSelfSigned();
    writeFile(keyPath, pair.keyPem, true);
    writeFile(certPath, pair.certPem, false);
    pair.certPath = certPath.string();
    return pair;
}

}  // namespace velmora
