#include "db/fb_internal.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <utility>
#include <vector>

#include "core/cp932.h"

namespace karuneo::db::fb {

using namespace Firebird;

IMaster* Master() {
    static IMaster* master = fb_get_master_interface();
    return master;
}

IUtil* Util() {
    static IUtil* util = Master()->getUtilInterface();
    return util;
}

namespace {

// File names travel as UTF-8 (isc_dpb_utf8_filename); the engine converts them to the file
// system's character set as the C library's LC_CTYPE names it. A process that never called
// setlocale has the "C" locale, in which every non-ASCII file name fails with "Cannot
// transliterate". Program strings are UTF-8 throughout, so a non-UTF-8 character type is
// replaced by the environment's or, failing that, C.UTF-8, once, before the engine starts.
void UseUtf8CharacterType() {
    auto isUtf8 = [] { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; };
    if (isUtf8()) return;
    if (std::setlocale(LC_CTYPE, "") && isUtf8()) return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

IProvider* Provider() {
    // One dispatcher for the whole process; it lives until ShutdownClientLibrary.
    static IProvider* provider = [] {
        UseUtf8CharacterType();
        return Master()->getDispatcher();
    }();
    return provider;
}

EDatabaseError ErrorFrom(const IStatus* status) {
    const intptr_t* errors = status->getErrors();
    long gds = 0;
    if (errors[0] == isc_arg_gds && errors[1] != 0) gds = static_cast<long>(errors[1]);
    // Every code of the vector: a lost connection may be named after the first one.
    std::vector<long> codes;
    for (const intptr_t* v = errors; *v != isc_arg_end;) {
        const intptr_t kind = *v++;
        if (kind == isc_arg_gds && *v != 0) codes.push_back(static_cast<long>(*v));
        v += kind == isc_arg_cstring ? 2 : 1;  // a counted string takes a length and a pointer
    }
    int sqlCode = static_cast<int>(isc_sqlcode(errors));
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, errors);
    char text[2048] = {};
    Util()->formatStatus(text, sizeof(text) - 1, const_cast<IStatus*>(status));
    // The text is in the connection character set (CP932 here) or ASCII.
    std::string message = Cp932ToUtf8(text, false);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    EDatabaseError error(message, gds, sqlCode, state);
    error.setStatusCodes(std::move(codes));
    return error;
}

Xpb::Xpb(unsigned kind) {
    Status status;
    try {
        builder_ = Util()->getXpbBuilder(status.get(), kind, nullptr, 0);
    } catch (const FbException& e) {
        throw ErrorFrom(e.getStatus());
    }
}

Xpb::~Xpb() { builder_->dispose(); }

Xpb& Xpb::tag(unsigned char t) {
    Call([&](ThrowStatusWrapper* st) { builder_->insertTag(st, t); });
    return *this;
}

Xpb& Xpb::str(unsigned char t, const std::string& value) {
    Call([&](ThrowStatusWrapper* st) { builder_->insertString(st, t, value.c_str()); });
    return *this;
}

Xpb& Xpb::integer(unsigned char t, int value) {
    Call([&](ThrowStatusWrapper* st) { builder_->insertInt(st, t, value); });
    return *this;
}

unsigned Xpb::length() {
    return Call([&](ThrowStatusWrapper* st) { return builder_->getBufferLength(st); });
}

const unsigned char* Xpb::buffer() {
    return Call([&](ThrowStatusWrapper* st) { return builder_->getBuffer(st); });
}

void Misuse(const std::string& message) { throw EDatabaseError(message); }

}  // namespace karuneo::db::fb
