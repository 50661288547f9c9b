/*
 * Turns the command line into an Options value and works out where the store file lies.
 * ParseOptions reads the arguments once from left to right, checks each value as it meets it and
 * stops at the first bad one with a message that main prints above the usage text. It checks form
 * and range only: the --ads keys, the scene name and the script's contents are judged later, by
 * CheckGameOptions and RunSetup::Start. An option that is not given keeps its default from
 * Options, and some defaults, such as a negative time limit or an empty store path, mean "not
 * given" to the code that reads them.
 */
#include "apps/bluelight/options.h"

#include <cstdlib>

#include "engine/core/parse.h"

namespace app {

using bl::ParseNumber;
using bl::ParseUnsigned;
using bl::ParseWhole;
using bl::Quoted;

// The shortest headless frame: smaller steps would take longer to run than
// any run is meant to (and the window never steps below it either).
constexpr double kMinDt = 1e-4;

// Limits and defaults in this text are typed by hand, so they must change together with the code:
// 60 seconds comes from RunHeadless, 1/60 from Options::dt, and 0.0001 from kMinDt.
std::string Usage() {
  return "usage: bluelight [--headless] [options]\n"
         "  --headless              run without a window, as fast as possible\n"
         "  --store PATH            store file (default: $XDG_DATA_HOME/bluelight/store.db)\n"
         "  --fresh                 start with an empty store that is never written\n"
         "  --script FILE           JSON Lines of timed actions to play\n"
         "  --until SECONDS         stop after this much unscaled time (headless default 60)\n"
         "  --dt SECONDS            fixed frame time of a headless run, 0.0001 to 1 (default 1/60)\n"
         "  --trace FILE|-          write JSON Lines of events (- for stdout)\n"
         "  --trace-active GLOB     also trace active changes of objects whose path matches\n"
         "  --seed N                seed of the run's random numbers\n"
         "  --ads K=V,...           ad stand-in behaviour: fill[_FORMAT], latency, init, show, fail,\n"
         "                          consent, consent_fail, pause (see README)\n"
         "  --start SCENE           first scene to load instead of build index 0\n"
         "  --level chase:N|parking:N   current level of that mode before the first scene\n"
         "  --screenshot T:FILE.png write the window's frame at time T (window only)\n"
         "  --debug                 add the debug-only controls scripts use (a level's Complete_Game)\n"
         "  --bot                   the bot plays the whole game (or the --level given) and prints its table;\n"
         "                          exit code 3 when a level was not completed\n"
         "  --debug-draw            show the debug view (nav paths, volumes, camera rays); F3 in the window\n"
         "  --no-vsync              do not wait for the display; the target frame rate still holds\n"
         "  --no-aa                 no anti-aliasing (smoothed polygon edges are on by default)\n"
         "  --fps                   print the frame rate and the simulate/draw split every second\n"
         "  --help                  this text\n";
}

// An empty variable counts as unset. With XDG_DATA_HOME=/data the result is
// /data/bluelight/store.db; with neither variable set it is ./.local/share/bluelight/store.db,
// relative to the working directory.
std::string DefaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/bluelight/store.db";
}

// ParseOptions refuses an empty --store value, so an empty path here means the option was not
// given.
std::string StorePath(const Options& options) {
  return options.storePath.empty() ? DefaultStorePath() : options.storePath;
}

// Values go straight into `o`, so after a failure the options before the bad one are already set.
// When an option is repeated the last value wins, except that --ads merges key by key and
// --screenshot adds another shot. --help does not end the parsing: a bad option after it still
// fails.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  // A value never starts with "--": `--store --until 3` is a missing store path.
  auto need = [&](size_t& i, const std::string& name, std::string& value) {
    // rfind with position 0 can only match at the very start, which makes it a prefix test. A
    // single dash passes: "--trace -" gets its value, and "--until -5" reaches the range check and
    // its clearer message.
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      error = "option " + name + " needs a value" +
              (i + 1 < args.size() ? ", not the option " + Quoted(args[i + 1]) : std::string());
      return false;
    }
    // `i` is the loop's own index, taken by reference, so moving it here keeps the loop from
    // reading the value as an option.
    value = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    // The reference stays bound to the option's name even after `need` has moved `i` on to the
    // value.
    const std::string& a = args[i];
    std::string v;
    if (a == "--debug") {
      o.debug = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--no-aa") {
      o.antiAliasing = false;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--debug-draw") {
      o.debugDraw = true;
    } else if (a == "--store") {
      if (!need(i, a, v)) return false;
      // `need` accepts an empty argument, but an empty storePath means the default file, so it
      // would silently pick a store the user did not ask for.
      if (v.empty()) {
        error = "option --store needs a file path";
        return false;
      }
      o.storePath = v;
    } else if (a == "--script") {
      if (!need(i, a, o.scriptPath)) return false;
    } else if (a == "--until") {
      if (!need(i, a, v)) return false;
      // Negative values are refused because Options::until uses them for "no limit given". Zero is
      // valid and ends a headless run before its first step.
      if (!ParseNumber(v, o.until) || o.until < 0) {
        error = "option --until needs a number of seconds of at least 0, not " + Quoted(v);
        return false;
      }
    } else if (a == "--dt") {
      if (!need(i, a, v)) return false;
      if (!ParseNumber(v, o.dt) || o.dt < kMinDt || o.dt > 1) {
        error = "option --dt needs seconds from 0.0001 to 1, not " + Quoted(v);
        return false;
      }
    } else if (a == "--trace") {
      if (!need(i, a, o.tracePath)) return false;
    } else if (a == "--trace-active") {
      if (!need(i, a, o.traceActive)) return false;
    } else if (a == "--seed") {
      if (!need(i, a, v)) return false;
      // The seed goes through a local because Options::seed is optional: it stays empty unless the
      // option is given, so "--seed 0" seeds with 0 while no option leaves the generator unseeded
      // by Start.
      unsigned long long s = 0;
      if (!ParseUnsigned(v, s)) {
        error = "option --seed needs a whole number from 0 to 18446744073709551615, not " + Quoted(v);
        return false;
      }
      o.seed = s;
    } else if (a == "--ads") {
      if (!need(i, a, v)) return false;
      size_t start = 0;
      // For "fill=1,show=2" the first comma is at 6, so the first item is "fill=1" and the next
      // search starts at 7. The test is <= so that a trailing comma, which leaves start equal to
      // the size, still yields an empty last item and is refused.
      while (start <= v.size()) {
        size_t comma = v.find(',', start);
        std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t eq = item.find('=');
        // Only the first '=' splits the item, so a value may itself contain '='. An empty key or
        // an empty value is refused.
        if (item.empty() || eq == std::string::npos || eq == 0 || eq + 1 == item.size()) {
          error = "option --ads needs key=value pairs separated by commas, not " + Quoted(v);
          return false;
        }
        // A key given twice keeps its last value, within one --ads or across several.
        o.ads[item.substr(0, eq)] = item.substr(eq + 1);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--start") {
      if (!need(i, a, o.startScene)) return false;
    } else if (a == "--level") {
      if (!need(i, a, v)) return false;
      size_t colon = v.find(':');
      long long n = 0;
      // Without a colon this takes the whole value, which does no harm as the next test refuses
      // that case first.
      std::string mode = v.substr(0, colon);
      if (colon == std::string::npos || (mode != "chase" && mode != "parking") ||
          !ParseWhole(v.substr(colon + 1), n) || n < 0 || n > 1000) {
        error = "option --level needs chase:N or parking:N, not " + Quoted(v);
        return false;
      }
      o.levelMode = mode;
      // The cast cannot lose anything, as the number was just held to 0 to 1000.
      o.levelNumber = static_cast<int>(n);
    } else if (a == "--screenshot") {
      if (!need(i, a, v)) return false;
      // The first colon splits the value, so the file name may contain more of them:
      // "2.5:shots/a.png" gives time 2.5 and file shots/a.png.
      size_t colon = v.find(':');
      double t = 0;
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), t) || t < 0 || colon + 1 == v.size()) {
        error = "option --screenshot needs T:FILE.png, not " + Quoted(v);
        return false;
      }
      o.screenshots.push_back({t, v.substr(colon + 1)});
    } else {
      error = "unknown option " + Quoted(a);
      return false;
    }
  }
  return true;
}

}  // namespace app
