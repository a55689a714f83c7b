/*
 * Computes the digest in one call to OpenSSL and spells each byte as two hex digits.
 */
#include "standin/batch/sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

namespace qv::standin {

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 is not available");
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits and the terminating NUL; %02x keeps the leading zero, so byte 10 gives "0a"
        // and the sum has a fixed length.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

} // namespace qv::standin
