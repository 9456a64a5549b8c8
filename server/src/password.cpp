/*
 * Hashes and checks passwords and makes random tokens and digit strings with OpenSSL. Hashing and
 * checking both run derive, so a match needs the same password, salt bytes and iteration count,
 * which is why PasswordHash carries the salt and the count beside the hash. A failing random
 * source or derivation throws, so no partly filled buffer is returned.
 */
#include "password.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace velmora {

namespace {

std::string toHex(const unsigned char* data, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kHex[data[i] >> 4]);
        out.push_back(kHex[data[i] & 15]);
    }
    return out;
}

// Expects text as toHex writes it, since the characters are not checked. "7f" gives 7 * 16 + 15 =
// 127.
std::vector<unsigned char> fromHex(std::string_view hex) {
    std::vector<unsigned char> out;
    auto val = [](char c) { return c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0'; };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<unsigned char>(val(hex[i]) * 16 + val(hex[i + 1])));
    }
    return out;
}

std::vector<unsigned char> randomBytes(std::size_t n) {
    std::vector<unsigned char> out(n);
    if (RAND_bytes(out.data(), static_cast<int>(n)) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    return out;
}

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations) {
    // 32 bytes is the full SHA-256 output; a stored hash of another length can never match.
    std::vector<unsigned char> out(32);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return out;
}

}  // namespace

PasswordHash hashPassword(std::string_view password, int iterations) {
    const auto salt = randomBytes(16);
    const auto hash = derive(password, salt, iterations);
    return {toHex(salt.data(), salt.size()), toHex(hash.data(), hash.size()), iterations};
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
    // A default PasswordHash has zero iterations and so matches no password.
    if (stored.iterations <= 0)
        return false;
    const auto expected = fromHex(stored.hash);
    const auto actual = derive(password, fromHex(stored.salt), stored.iterations);
    // The sizes are compared first because CRYPTO_memcmp reads actual.size() bytes from both
    // sides. Its running time does not depend on where they differ.
    return expected.size() == actual.size() &&
           CRYPTO_memcmp(expected.data(), actual.data(), actual.size()) == 0;
}

std::string randomToken() {
    const auto bytes = randomBytes(32);
    return toHex(bytes.data(), bytes.size());
}

// No salt goes in, so the same token always gives the same digest.
std::string tokenDigest(std::string_view token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    return toHex(digest, sizeof digest);
}

std::string randomDigits(int count) {
    std::string out;
    const auto bytes = randomBytes(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        const unsigned v = bytes[2 * i] * 256u + bytes[2 * i + 1];
        out.push_back(static_cast<char>('0' + v % 10));  // bias of 6 in 65536: irrelevant for ids
    }
    // Without a leading zero the digits keep their count when read as a number.
    if (out[0] == '0')
        out[0] = '1';
    return out;
}

}  // namespace velmora
