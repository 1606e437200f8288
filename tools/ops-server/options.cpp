/*
 * Turns the command-line arguments into a ServerOptions, a help request or a one-line error.
 * Arguments are read once from left to right: each option except help takes the argument after it
 * as its value, and bad values end the parse on the spot. The options are gathered in a local and
 * handed over only after the last check, so a result with help or an error set carries none.
 */
#include "ops-server/options.h"

#include <algorithm>
#include <charconv>

namespace ops {
namespace {

// The whole text has to be a decimal number within low..high, both included. from_chars stops at
// the first character it can't use, so "80x" is caught by comparing `end` with the end of the
// text; an empty text, a leading space or '+', and a value too big for int come back as errors.
std::optional<int> Integer(const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

// The defaults in brackets are written out by hand and have to follow ServerOptions, such as 47780
// and 128.
const char* const kUsage =
    "usage: ops-server [--port N] [--bind ADDRESS] [--data DIR] [--public-url URL]\n"
    "                  [--cert FILE --key FILE] [--admin-token-file FILE] [--threads N]\n"
    "                  [--fault ENDPOINT=KIND[:ARG]]... [--help]\n"
    "\n"
    "  --port N             port to listen on (47780; 0 picks a free one). The first line of\n"
    "                       standard output is always \"port N\".\n"
    "  --bind ADDRESS       address to listen on (127.0.0.1)\n"
    "  --data DIR           install counts, stored documents, pictures, exit pages, admin token (ops-data)\n"
    "  --public-url URL     address the starting documents point at (where the server listens)\n"
    "  --cert, --key FILE   serve HTTPS with this certificate and private key (PEM)\n"
    "  --admin-token-file F bearer token for PUT and /admin/ (DIR/admin-token, made on first start)\n"
    "  --threads N          request threads (128); each kept-alive connection holds one\n"
    "  --fault E=KIND[:ARG] play a fault on endpoint E: probe, time, installcount, common, base, ads,\n"
    "                       exit; KIND: down, 500, slow:SECONDS, garbage, oversize[:MiB], truncated, none\n";

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  ServerOptions options;
  const auto fail = [&](std::string error) {
    parsed.error = std::move(error);
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      parsed.help = true;
      return parsed;
    }
    // A new option needs both its name here and a branch below; with the name alone, its value
    // would be taken and silently dropped.
    static const std::vector<std::string> kWithValue = {"--port", "--bind",    "--data",  "--public-url",      "--cert",
                                                        "--key",  "--threads", "--fault", "--admin-token-file"};
    if (std::find(kWithValue.begin(), kWithValue.end(), flag) == kWithValue.end()) {
      return fail("unknown option " + flag + " (see --help)");
    }
    if (i + 1 >= arguments.size()) return fail(flag + " needs a value");
    // The value is taken whatever it looks like: in "--data --help" the folder is named "--help"
    // and no help is shown.
    const std::string& value = arguments[++i];
    if (flag == "--port") {
      const auto port = Integer(value, 0, 65535);
      if (!port) return fail("--port wants a number from 0 to 65535, not \"" + value + "\"");
      options.port = *port;
    } else if (flag == "--threads") {
      const auto threads = Integer(value, 1, 4096);
      if (!threads) return fail("--threads wants a number from 1 to 4096, not \"" + value + "\"");
      options.threads = *threads;
    } else if (flag == "--bind") {
      if (value.empty()) return fail("--bind needs an address");
      options.bind = value;
    } else if (flag == "--data") {
      if (value.empty()) return fail("--data needs a folder");
      options.data = value;
    } else if (flag == "--public-url") {
      if (!value.starts_with("http://") && !value.starts_with("https://")) {
        return fail("--public-url wants an http:// or https:// address, not \"" + value + "\"");
      }
      options.publicUrl = value.ends_with('/') ? value.substr(0, value.size() - 1) : value;
    } else if (flag == "--cert") {
      options.cert = value;
    } else if (flag == "--key") {
      options.key = value;
    } else if (flag == "--admin-token-file") {
      options.adminTokenFile = value;
    } else if (flag == "--fault") {
      const std::size_t equals = value.find('=');
      // Without '=' `equals` is npos and substr yields the whole value; the npos test below then
      // refuses it even if it names an endpoint.
      const auto endpoint = GameEndpointNamed(value.substr(0, equals));
      if (equals == std::string::npos || !endpoint) {
        return fail(
            "--fault wants ENDPOINT=KIND with ENDPOINT one of probe, time, installcount, common, base, ads, "
            "exit; not \"" +
            value + "\"");
      }
      const auto fault = ParseFault(value.substr(equals + 1));
      if (!fault) {
        return fail("--fault: unknown fault \"" + value.substr(equals + 1) +
                    "\" (down, 500, slow:SECONDS, garbage, oversize[:MiB], truncated, none)");
      }
      // Repeated --fault options add up in the order given; for the other options the last value
      // wins.
      options.faults.emplace_back(*endpoint, *fault);
    }
  }
  // Passes when both are given or neither; an empty value counts as not given.
  if (options.cert.empty() != options.key.empty()) return fail("--cert and --key go together");
  parsed.options = std::move(options);
  return parsed;
}

}  // namespace ops
