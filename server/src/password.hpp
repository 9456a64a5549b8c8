#pragma once

#include <string>
#include <string_view>

namespace velmora {

struct PasswordHash {
    std::string salt;  // hex
    std::string hash;  // hex
    int iterations = 0;
};

// PBKDF2-HMAC-SHA256 with a fresh random salt.
PasswordHash hashPassword(std::string_view password, int iterations = 120000);
bool verifyPassword(std::string_view password, const PasswordHash& stored);

// 32 random bytes as hex; the session token handed to a terminal.
std::string randomToken();
// Tokens are stored hashed, so a copy of the database does not open anyone's session.
std::string tokenDigest(std::string_view token);
std::string randomDigits(int count);

}  // namespace velmora
