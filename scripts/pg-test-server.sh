#!/usr/bin/env bash
# A throw-away PostgreSQL 15 server for the tests.
#   scripts/pg-test-server.sh start   prints the server's directory; the server listens only on
#                                     a Unix socket in it (no TCP), superuser "odex" (no password)
#   scripts/pg-test-server.sh url DIR prints the connection URI of the server in DIR
#   scripts/pg-test-server.sh stop DIR stops the server and removes DIR
# Run as root, the server runs as the unprivileged user "postgres" (PostgreSQL refuses root).
set -euo pipefail
bindir=/usr/lib/postgresql/15/bin

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-}" in
start)
  if [ ! -x "$bindir/pg_ctl" ]; then
    apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq postgresql-15 >&2
  fi
  dir=$(mktemp -d /tmp/odex-pg.XXXXXX)
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  as_owner "$bindir/initdb" -D "$dir/data" -U odex -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  # The role odex_parola logs in only with its password (the wrong-password tests); every other
  # role is trusted on the socket, which only the local machine reaches.
  cat > "$dir/pg_hba.conf" <<HBA
local all odex_parola scram-sha-256
local all all trust
HBA
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir/pg_hba.conf"
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w start \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c hba_file='$dir/pg_hba.conf' -c fsync=off -c max_connections=60" >/dev/null
  echo "$dir"
  ;;
url)
  echo "postgresql:///postgres?host=${2:?directory}&user=odex"
  ;;
stop)
  dir="${2:?directory}"
  if [ -d "$dir/data" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start | url DIR | stop DIR" >&2
  exit 2
  ;;
esac
