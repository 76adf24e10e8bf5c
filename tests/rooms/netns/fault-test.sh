#!/usr/bin/env bash
# A room service and its clients in two network namespaces of this test's own making,
# joined through a third that carries the faults: 100 ms of delay each way (a vde
# wirefilter between two taps, since this kernel has no netem) and 5% loss each way
# (nftables on the server's side).
#
#   fault-test.sh PROBE sync|misbehave|restart
#
# Exits 77 (skipped) where namespaces, taps or the fault tools are not to be had.
set -uo pipefail
probe="$1"
mode="$2"
skip() { echo "fault-test: skipped: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces"
for tool in ip nft vde_switch wirefilter; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps)"
done

tag="grv$$"
srv="${tag}s" cli="${tag}c" link="${tag}l"
work="$(mktemp -d)"
server_address=10.77.18.1
client_address=10.77.18.2
port=47111
server_pid="" client_pid=""

cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  # The vde processes run in the link namespace: end exactly those.
  for pid in $(ip netns pids "$link" 2>/dev/null); do kill "$pid" 2>/dev/null; done
  for ns in "$srv" "$cli" "$link"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$link" 2>/dev/null || skip "cannot create network namespaces here"
ip netns add "$srv" && ip netns add "$cli" || skip "cannot create network namespaces here"
inl() { ip netns exec "$link" "$@"; }

# server --veth-- [brS + tapA] ==vde_switch/wirefilter== [tapB + brC] --veth-- clients
inl ip link set lo up
inl ip link add vs type veth peer name vs0 || skip "no veth devices"
inl ip link add vc type veth peer name vc0
inl ip link set vs0 netns "$srv"
inl ip link set vc0 netns "$cli"
inl ip tuntap add tapA mode tap || skip "no tap devices"
inl ip tuntap add tapB mode tap
for br in brS brC; do inl ip link add "$br" type bridge; done
inl ip link set vs master brS && inl ip link set tapA master brS
inl ip link set vc master brC && inl ip link set tapB master brC
for dev in vs vc tapA tapB brS brC; do inl ip link set "$dev" up; done

ip netns exec "$srv" ip addr add "$server_address/24" dev vs0
ip netns exec "$cli" ip addr add "$client_address/24" dev vc0
for ns in "$srv" "$cli"; do
  ip netns exec "$ns" ip link set lo up
  ip netns exec "$ns" ip link set "$( [ "$ns" = "$srv" ] && echo vs0 || echo vc0)" up
done
# Fixed neighbours: nothing depends on ARP getting through the lossy link.
srv_mac=$(ip netns exec "$srv" cat /sys/class/net/vs0/address)
cli_mac=$(ip netns exec "$cli" cat /sys/class/net/vc0/address)
ip netns exec "$srv" ip neigh add "$client_address" lladdr "$cli_mac" dev vs0 nud permanent
ip netns exec "$cli" ip neigh add "$server_address" lladdr "$srv_mac" dev vc0 nud permanent

inl vde_switch --daemon --hub --tap tapA --sock "$work/vde" </dev/null >"$work/vde.log" 2>&1 ||
  skip "vde_switch cannot start"
for _ in $(seq 50); do [ -e "$work/vde/ctl" ] && break; sleep 0.1; done
inl setsid -f sh -c "sleep infinity | wirefilter -v $work/vde:tap://tapB -d 100" \
  </dev/null >"$work/wirefilter.log" 2>&1

# 5% of the room traffic lost in each direction.
ip netns exec "$srv" nft -f - <<NFT || skip "nftables cannot load rules"
table inet faults {
  chain in { type filter hook input priority 0; udp dport $port numgen random mod 100 < 5 drop; }
  chain out { type filter hook output priority 0; udp sport $port numgen random mod 100 < 5 drop; }
}
NFT

start_server() {
  ip netns exec "$srv" "$probe" serve "$server_address" "$port" >>"$work/server.log" 2>&1 &
  server_pid=$!
  sleep 0.3
}

# The link must carry traffic, with its delay, before the test means anything.
start_server
ip netns exec "$cli" ping -c 3 -W 2 "$server_address" >"$work/ping.log" 2>&1 || {
  cat "$work/ping.log" "$work/wirefilter.log"; skip "the delaying link carries no traffic"; }
grep -E 'rtt' "$work/ping.log"

status=0
case "$mode" in
  sync | misbehave)
    timeout 120 ip netns exec "$cli" "$probe" "$mode" "$server_address" "$port" || status=$?
    ;;
  restart)
    timeout 120 ip netns exec "$cli" "$probe" restart "$server_address" "$port" "$work/ready" &
    client_pid=$!
    for _ in $(seq 300); do [ -e "$work/ready" ] && break; sleep 0.1; done
    [ -e "$work/ready" ] || { echo "fault-test: the client never got a room"; status=1; }
    kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=""
    sleep 7  # past the clients' timeout: they must see the server gone
    start_server
    wait "$client_pid" || status=$?
    client_pid=""
    ;;
  *) echo "fault-test: unknown mode $mode"; status=2 ;;
esac
[ "$status" -eq 0 ] || { echo "-- server log"; cat "$work/server.log"; }
exit "$status"
