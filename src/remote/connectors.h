// The connection makers of the two kinds of session.
#pragma once
#include "remote/error.h"
#include "remote/sign_in_and_transcript.h"
#include "remote/session.h"
#include "remote/target.h"

namespace orv::remote {

RemoteResult<SessionPtr> connect_sftp(const RemoteTarget& target, const SignIn& sign_in);
RemoteResult<SessionPtr> connect_ftp_session(const RemoteTarget& target, const SignIn& sign_in);

}  // namespace orv::remote
