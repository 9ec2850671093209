#!/bin/sh
# Builds the libFuzzer targets of this folder with clang and runs each for DURATION seconds
# (default 30): tools/fuzz/run.sh [DURATION] [TARGET...]
# The parsers are compiled straight from src/ with Qt Core only. Seeds are written afresh into
# $VARLO_FUZZ_DIR (default build/fuzz); a crash leaves its input in $VARLO_FUZZ_DIR/crashes and makes
# this script fail. Nothing here touches the network: the host target uses a resolver that knows no name.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
duration=${1:-30}
[ $# -gt 0 ] && shift
targets=${*:-"history bookmark commandline hostaddress shifttext displayaddress replaceall remotetexts echoreply httpframing"}
out=${VARLO_FUZZ_DIR:-$root/build/fuzz}
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$out/obj" "$out/crashes"

flags="-std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer -fsanitize=address,undefined -I$root/src -I$here
$(pkg-config --cflags Qt6Core) -DVARLO_VERSION=\"fuzz\""
libs=$(pkg-config --libs Qt6Core)

# The logic the targets reach, once, with coverage for the fuzzer.
logic="app/startup.cpp anonymity/proxyaddressing.cpp core/historylist.cpp bookmarks/bookmarkfile.cpp
nettools/networktools.cpp nettools/icmpecho.cpp nettools/systemresolver.cpp
remote/shifttext.cpp core/siteaddress.cpp settings/settings.cpp anonymity/httpframing.cpp
anonymity/requestguard.cpp core/wholefile.cpp"
objects=""
for source in $logic; do
    object="$out/obj/$(echo "$source" | tr / _).o"
    # Again when the source or any header of the program changed since.
    if [ ! -f "$object" ] || [ "$root/src/$source" -nt "$object" ] ||
        [ -n "$(find "$root/src" -name '*.h' -newer "$object" | head -n 1)" ]; then
        echo "compiling src/$source"
        # shellcheck disable=SC2086
        $cxx $flags -fsanitize=fuzzer-no-link -c "$root/src/$source" -o "$object"
    fi
    objects="$objects $object"
done

seed() { # seed TARGET NAME PRINTF-FORMAT
    mkdir -p "$out/corpus/$1"
    # shellcheck disable=SC2059
    printf "$3" >"$out/corpus/$1/$2"
}
seed history two 'http://a.example/\r\r\nwww.b.example\r\r\n'
seed history lf 'one\ntwo\rthree\r\n\r\n'
seed bookmark plain '[InternetShortcut]\r\nURL=http://www.example.org/\r\n'
seed bookmark odd 'URL=http://x\r\n\r\nfoo http://y\n'
seed commandline words 'reduit  one\ttwo three four five six seven eight nine ten eleven'
seed hostaddress dotted '192.0.2.1'
seed hostaddress name 'www.example.org'
seed hostaddress parts '1.2.3.4.5'
seed shifttext prefix '\003\000\000\000\000\000\000\000http://proxy.example/cgi-bin/nph.cgi/'
seed displayaddress proxy 'http://127.0.0.1:8080/cgi-bin/nph-proxy.cgi/\000http://127.0.0.1:8080/cgi-bin/nph-proxy.cgi/http/www.example.org/'
seed displayaddress file '\000file:///tmp/page.html'
seed replaceall simple 'Http://a.http://b\000http://\000'
seed replaceall grow 'aaaa\000a\000aa'
seed remotetexts version '10\000http://proxy.example/nph.cgi/'
seed remotetexts comma ' 9,5 \000\377\376'
seed httpframing chunked 'HTTP/1.1 302 Found\r\nLocation: http://203.0.113.5/x\r\nTransfer-Encoding: chunked\r\n\000a;x=1\r\n0123456789\r\n0\r\nT: 1\r\n\r\nNEXT'
seed httpframing length 'POST http://a/ HTTP/1.1\r\nContent-Length: 4\r\n\000bodyGET'
seed httpframing hostile 'HTTP/1.1 302 Found\r\nLocation: http://203.0.113.5\\\\@192.0.2.10:8080/x\r\nContent-Length: 0\r\n\000'
# echo reply from 192.0.2.1 for identifier 0x1234 sequence 0x0001 sent to 192.0.2.1 (bytes as read)
seed echoreply reply '\300\000\002\001\064\022\001\000E\000\000\034\000\000\000\000\100\001\000\000\300\000\002\001\177\000\000\001\000\000\000\000\022\064\000\001'
seed echoreply exceeded '\300\000\002\001\064\022\001\000E\000\000\070\000\000\000\000\100\001\000\000\306\063\144\001\177\000\000\001\013\000\000\000\000\000\000\000E\000\000\034\000\000\000\000\001\001\000\000\177\000\000\001\300\000\002\001\010\000\000\000\022\064\000\001'

status=0
summary=""
for target in $targets; do
    binary="$out/fuzz_$target"
    if [ ! -x "$binary" ] || [ "$here/$target.cpp" -nt "$binary" ] || [ -n "$(find "$out/obj" -newer "$binary")" ]; then
        echo "building $target"
        # shellcheck disable=SC2086
        $cxx $flags -fsanitize=fuzzer "$here/$target.cpp" $objects $libs -o "$binary"
    fi
    log="$out/$target.log"
    echo "fuzzing $target for ${duration} s"
    # One input may take up to 60 s before it counts as a hang: on a busy machine a fuzzer can be held
    # back for many seconds without any fault of its own.
    if "$binary" -max_total_time="$duration" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/crashes/$target-" "$out/corpus/$target" >"$log" 2>&1; then
        line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1)
        summary="$summary
$target: no crash; $line"
    else
        status=1
        summary="$summary
$target: FAILED, see $log and $out/crashes/"
    fi
done
echo "$summary"
exit $status
