#include "sim/dot1x/core/CredentialFiles.h"

#include <fstream>
#include <sstream>

#include "sim/dot1x/core/Base64.h"
#include "sim/dot1x/core/Crypto.h"

namespace hxsup {
namespace {

constexpr size_t kMaxName = 255;
constexpr size_t kMaxFileSize = 64 * 1024;
constexpr char kCertificateBegin[] = "-----BEGIN CERTIFICATE-----";
constexpr char kCertificateEnd[] = "-----END CERTIFICATE-----";
constexpr char kKeyBegin[] = "-----BEGIN PRIVATE KEY-----";
constexpr char kKeyEnd[] = "-----END PRIVATE KEY-----";
constexpr char kKeyEncryption[] = "DEK-Info: PBKDF2-SHA1-AES128-KW,";
constexpr unsigned long kKeyIterations = 4096;
constexpr size_t kSaltSize = 16;

bool WriteWholeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileSize) return std::nullopt;
    }
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool UsableName(const std::string& name) {
    return name.size() <= kMaxName && name.find_first_of("\r\n") == std::string::npos;
}

std::string Hex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<std::vector<uint8_t>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); i += 2) {
        int v = 0;
        for (char c : text.substr(i, 2)) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else return std::nullopt;
            v = v << 4 | d;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// The wrapping key of the private key file.
bool KeyEncryptionKey(std::string_view passphrase, std::span<const uint8_t> salt, uint8_t out[16]) {
    const std::span<const uint8_t> phrase(reinterpret_cast<const uint8_t*>(passphrase.data()), passphrase.size());
    return Pbkdf2Sha1(phrase, salt, kKeyIterations, std::span(out, 16));
}

}  // namespace

bool WriteCertificateFile(const std::filesystem::path& file, const CertificateNames& names,
                          const std::vector<uint8_t>& der) {
    if (!UsableName(names.subject) || !UsableName(names.issuer)) return false;
    std::string body;
    if (der.empty()) {
        const std::string simulated =
            "simulated certificate\nsubject=" + names.subject + "\nissuer=" + names.issuer + "\n";
        body = Base64Encode(std::span(reinterpret_cast<const uint8_t*>(simulated.data()), simulated.size()));
    } else {
        body = Base64Encode(der);
    }
    return WriteWholeFile(file, "subject=" + names.subject + "\nissuer=" + names.issuer + "\n" + kCertificateBegin +
                                    "\n" + body + kCertificateEnd + "\n");
}

std::optional<CertificateNames> ReadCertificateFile(const std::filesystem::path& file) {
    const auto text = ReadWholeFile(file);
    if (!text) return std::nullopt;
    std::optional<std::string> subject, issuer;
    bool block = false;
    for (const auto& line : Lines(*text)) {
        if (line.rfind("subject=", 0) == 0 && !subject) subject = line.substr(8);
        else if (line.rfind("issuer=", 0) == 0 && !issuer) issuer = line.substr(7);
        else if (line == kCertificateBegin) block = true;
    }
    if (!subject || !issuer || !block || !UsableName(*subject) || !UsableName(*issuer)) return std::nullopt;
    return CertificateNames{*subject, *issuer};
}

bool WritePrivateKeyFile(const std::filesystem::path& file, const std::vector<uint8_t>& key,
                         std::string_view passphrase) {
    if (key.empty() || key.size() > kMaxFileSize / 2) return false;
    // Length first, then the key, padded with zeros to whole 8-byte blocks for the wrap.
    std::vector<uint8_t> plain;
    for (int shift = 24; shift >= 0; shift -= 8) plain.push_back(static_cast<uint8_t>(key.size() >> shift));
    plain.insert(plain.end(), key.begin(), key.end());
    plain.resize(std::max<size_t>(16, (plain.size() + 7) / 8 * 8), 0);

    uint8_t salt[kSaltSize], kek[16];
    std::vector<uint8_t> wrapped;
    if (!RandomBytes(salt) || !KeyEncryptionKey(passphrase, salt, kek) || !AesKeyWrap(kek, plain, wrapped))
        return false;
    return WriteWholeFile(file, std::string(kKeyBegin) + "\nProc-Type: 4,ENCRYPTED\n" + kKeyEncryption + Hex(salt) +
                                    "\n\n" + Base64Encode(wrapped) + kKeyEnd + "\n");
}

std::optional<std::vector<uint8_t>> ReadPrivateKeyFile(const std::filesystem::path& file,
                                                       std::string_view passphrase) {
    const auto text = ReadWholeFile(file);
    if (!text) return std::nullopt;
    std::optional<std::vector<uint8_t>> salt;
    std::string body;
    enum { Before, Headers, Body, After } at = Before;
    for (const auto& line : Lines(*text)) {
        if (at == Before && line == kKeyBegin) at = Headers;
        else if (at == Headers && line.rfind(kKeyEncryption, 0) == 0) salt = FromHex(line.substr(sizeof kKeyEncryption - 1));
        else if (at == Headers && line.empty()) at = Body;
        else if (at == Body && line == kKeyEnd) at = After;
        else if (at == Body) body += line;
    }
    if (at != After || !salt || salt->size() != kSaltSize) return std::nullopt;
    const auto wrapped = Base64Decode(body);
    uint8_t kek[16];
    std::vector<uint8_t> plain;
    if (!wrapped || !KeyEncryptionKey(passphrase, *salt, kek) || !AesKeyUnwrap(kek, *wrapped, plain)) return std::nullopt;
    const size_t length = size_t{plain[0]} << 24 | size_t{plain[1]} << 16 | size_t{plain[2]} << 8 | plain[3];
    if (length == 0 || length > plain.size() - 4) return std::nullopt;
    return std::vector<uint8_t>(plain.begin() + 4, plain.begin() + 4 + static_cast<std::ptrdiff_t>(length));
}

bool WriteRandomSeedFile(const std::filesystem::path& file) {
    std::vector<uint8_t> seed(1024);
    if (!RandomBytes(seed)) return false;
    return WriteWholeFile(file, std::string(seed.begin(), seed.end()));
}

}  // namespace hxsup
