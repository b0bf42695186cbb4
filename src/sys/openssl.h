// libcrypto and libssl, loaded at their first use rather than at every start
// (the first window needs neither). A file that calls them includes this
// header and calls them by their own names: inside namespace orv those names
// are the objects below, which bind the library's function at the first
// call. The program is linked with neither library, so a call that misses
// this header fails the link.
#pragma once
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "sys/shared_library.h"

#define ORV_LIBCRYPTO_FUNCTIONS(X)                                                                          \
  X(ERR_clear_error) X(ERR_error_string_n) X(ERR_get_error) X(X509_VERIFY_PARAM_set1_ip_asc)             \
  X(X509_verify_cert_error_string) X(EVP_DigestInit_ex) X(EVP_DigestUpdate) X(EVP_DigestFinal_ex)         \
  X(EVP_MD_CTX_new) X(EVP_MD_CTX_free) X(EVP_md5) X(EVP_sha1) X(EVP_sha256) X(EVP_sha512) X(EVP_EncodeBlock) \
  X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_set_padding) X(EVP_CipherInit_ex)           \
  X(EVP_CipherUpdate) X(EVP_aes_256_cbc) X(RAND_bytes)

#define ORV_LIBSSL_FUNCTIONS(X)                                                                              \
  X(TLS_client_method) X(SSL_CTX_new) X(SSL_CTX_free) X(SSL_CTX_ctrl) X(SSL_CTX_set_options)                \
  X(SSL_CTX_set_default_verify_paths) X(SSL_CTX_set_verify) X(SSL_CTX_sess_set_new_cb) X(SSL_CTX_set_ex_data) \
  X(SSL_CTX_get_ex_data) X(SSL_SESSION_free) X(SSL_SESSION_is_resumable) X(SSL_new) X(SSL_free) X(SSL_ctrl) \
  X(SSL_set_fd) X(SSL_get0_param) X(SSL_set1_host) X(SSL_set_session) X(SSL_get_SSL_CTX) X(SSL_connect)      \
  X(SSL_shutdown) X(SSL_read_ex) X(SSL_write_ex) X(SSL_get_error) X(SSL_get_verify_result)

namespace orv::sys {

struct LibCrypto {
  ORV_LIBCRYPTO_FUNCTIONS(ORV_LIBRARY_MEMBER)
};
struct LibSsl {
  ORV_LIBSSL_FUNCTIONS(ORV_LIBRARY_MEMBER)
};

// The library's functions, loaded at the first call; a library that can't be
// loaded is fatal, with the loader's reason.
const LibCrypto& libcrypto();
const LibSsl& libssl();

}  // namespace orv::sys

namespace orv {

#define ORV_LATE_CRYPTO(name) \
  inline constexpr sys::LateFunction<&sys::libcrypto, &sys::LibCrypto::name, decltype(&::name)> name{};
#define ORV_LATE_SSL(name) inline constexpr sys::LateFunction<&sys::libssl, &sys::LibSsl::name, decltype(&::name)> name{};
ORV_LIBCRYPTO_FUNCTIONS(ORV_LATE_CRYPTO)
ORV_LIBSSL_FUNCTIONS(ORV_LATE_SSL)
#undef ORV_LATE_CRYPTO
#undef ORV_LATE_SSL

}  // namespace orv
