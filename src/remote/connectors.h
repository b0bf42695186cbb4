// The connection makers of the two kinds of session.
#pragma once
#include <functional>

#include "remote/error.h"
#include "remote/sign_in_and_transcript.h"
#include "remote/session.h"
#include "remote/target.h"

namespace orv::remote {

RemoteResult<SessionPtr> connect_sftp(const RemoteTarget& target, const SignIn& sign_in);
RemoteResult<SessionPtr> connect_ftp_session(const RemoteTarget& target, const SignIn& sign_in);
// An anonymous FTP session (the target names no user), whose sign-in is asked
// of `sign_in` only once the server has greeted, so that a look-up of a saved
// password runs while the connection opens. It is asked in any case, also
// when the connection fails; a failure it gives ends the sign-in before the
// user name is sent.
RemoteResult<SessionPtr> connect_anonymous_ftp_session(const RemoteTarget& target,
                                                       const std::function<RemoteResult<SignIn>()>& sign_in);

}  // namespace orv::remote
