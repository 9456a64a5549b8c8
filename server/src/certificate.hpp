#pragma once

#include <string>

namespace velmora {

struct CertificatePair {
    std::string certPem;
    std::string keyPem;
    std::string certPath;  // where it lives, for the start-up message
    bool generated = false;
};

// Reads the pair from the named files or, with none named, from the data folder, generating a
// self-signed one there on first use. Throws std::runtime_error with a readable reason.
CertificatePair loadOrCreateCertificate(const std::string& certFile, const std::string& keyFile,
                                        const std::string& dataDir);

// A self-signed certificate for 127.0.0.1 and localhost, usable as its own trust anchor.
CertificatePair generateSelfSigned();

}  // namespace velmora
