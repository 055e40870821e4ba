#include "script/flashcalls.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "platform/system/sleeper.h"
#include "script/flashprocedures.h"
#include "script/jxtinterfacelua.h"

namespace korvex::script {

namespace {

// The procedures write to streams; the host's output is a C stream, shared with
// the published functions' printf-style messages, so both keep their order.
class CFileBuffer : public std::streambuf {
public:
    explicit CFileBuffer(std::FILE *file) : file_(file) {}

protected:
    // The buffer sets up no put area, so single characters arrive here and go straight to the C
    // stream, which does all the buffering. An eof argument carries no character and counts as
    // success.
    int_type overflow(int_type character) override {
        if (traits_type::eq_int_type(character, traits_type::eof())) {
            return traits_type::not_eof(character);
        }
        return std::fputc(character, file_) == EOF ? traits_type::eof() : character;
    }
    // A short count from fwrite reaches the ostream, which then marks itself bad.
    std::streamsize xsputn(const char *text, std::streamsize count) override {
        return static_cast<std::streamsize>(
            std::fwrite(text, 1, static_cast<size_t>(count), file_));
    }
    int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

private:
    std::FILE *file_;
};

// The script link behind the procedures.
class ScriptLinkTransport : public FlashTransport {
public:
    explicit ScriptLinkTransport(JXTInterfaceLua &host) : host_(host) {}

    uint8_t sendByte(uint8_t byte) override { return host_.link().sendByte(byte); }
    uint8_t sendByteWaiting(uint8_t byte, int waitMs) override {
        return host_.link().sendByteWaiting(byte,
                                            static_cast<uint16_t>(std::clamp(waitMs, 0, 0xFFFF)));
    }
    void sendReport(const uint8_t *report65, uint8_t *reply65) override {
        host_.link().sendReport(report65, reply65);
    }
    bool readReportAnswer(uint8_t *reply65) override {
        return host_.link().readReportAnswer(reply65);
    }
    void sleepMs(int milliseconds) override {
        host_.sleeper().sleepMs(milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0U);
    }

private:
    JXTInterfaceLua &host_;
};

// The deduced return type lets one helper serve both a plain int and an optional result. The
// procedure must not keep the transport or console, as both are gone when this returns.
template <typename Procedure>
auto runProcedure(JXTInterfaceLua &host, Procedure procedure) {
    CFileBuffer buffer(host.output());
    std::ostream out(&buffer);
    ScriptLinkTransport transport(host);
    const FlashConsole console{out, std::cerr, host.debugLevel()};
    auto result = procedure(transport, console);
    out.flush();
    return result;
}

}  // namespace

int flashByReports(JXTInterfaceLua &host, const std::string &fileName) {
    return runProcedure(host, [&fileName](FlashTransport &transport, const FlashConsole &console) {
        return flashFileByReports(fileName, transport, console);
    });
}

std::optional<int> flashByBytes(JXTInterfaceLua &host, const std::string &fileName) {
    return runProcedure(host, [&fileName](FlashTransport &transport, const FlashConsole &console) {
        return flashFileByBytes(fileName, transport, console);
    });
}

}  // namespace korvex::script
