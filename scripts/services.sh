# Services the test suite needs, started on loopback for one run and stopped again.
# Sourced by scripts/test.sh. Each start_* exports what the tests read:
#   TAV_PG_CONNECTION  connection string of a PostgreSQL server with a password login
#   TAV_PG_DISPOSABLE_CONNECTION, TAV_PG_DISPOSABLE_STOP, TAV_PG_DISPOSABLE_START,
#   TAV_PG_DISPOSABLE_KILL, _FREEZE, _THAW, _PID_FILE
#                      a second server that tests stop, kill or freeze on purpose and start again
#   TAV_PG_STANDBY_CONNECTION, _STOP, _START, _KILL, _FREEZE, _THAW, _PID_FILE
#                      a streaming standby of the disposable server (start_postgres_standby)
#   TAV_E2E_DISPLAY    an X display (Xvfb) for the end-to-end runs
#   TAV_E2E_DISPLAYS_FILE
#                      with start_xvfb COUNT: the COUNT displays started, as ctest's resource
#                      "displays" lists them; ctest takes them from there (tests/CMakeLists.txt)
# A service that cannot be started leaves its variable unset; the tests that need it skip.

tav_services_dir=""
tav_pg_bin=""
tav_xvfb_pids=()

tav_services_init() {
  tav_services_dir=$(mktemp -d /tmp/tav-services.XXXXXX)
  chmod 755 "$tav_services_dir"
}

tav_free_port() {
  python3 - <<'PY' 2>/dev/null || echo 55432
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

# Runs a command as the postgres system user when we are root (the server refuses root).
tav_as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# start_postgres [NAME]: the shared server (TAV_PG_CONNECTION), or with NAME a disposable one that
# a test may stop (TAV_PG_DISPOSABLE_CONNECTION; TAV_PG_DISPOSABLE_STOP and _START: the commands
# that stop it and start it again with the same settings, run by root as the postgres user).
start_postgres() {
  local name=${1:-pg}
  tav_pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$tav_pg_bin" ] || [ ! -x "$tav_pg_bin/initdb" ]; then
    echo "PostgreSQL is not installed: its tests will skip"; return 0
  fi
  local dir="$tav_services_dir/$name" port password
  port=$(tav_free_port)
  password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  mkdir -p "$dir"
  # The password file is the server owner's alone, and only until initdb has read it.
  (umask 077; printf '%s\n' "$password" > "$dir/pwfile")
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres:postgres "$dir"; fi
  if ! tav_as_pg "$tav_pg_bin/initdb" -D "$dir/data" -U tav --auth=scram-sha-256 \
        --pwfile="$dir/pwfile" -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
    echo "PostgreSQL initdb failed: its tests will skip"; cat "$dir/initdb.log"; return 0
  fi
  rm -f "$dir/pwfile"
  echo "$port" > "$dir/port"
  if ! tav_as_pg "$tav_pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off" start >/dev/null; then
    echo "PostgreSQL did not start: its tests will skip"; cat "$dir/server.log"; return 0
  fi
  if ! PGPASSWORD="$password" "$tav_pg_bin/psql" -h 127.0.0.1 -p "$port" -U tav -d postgres -qc \
        "CREATE DATABASE tavtest" >/dev/null; then
    echo "PostgreSQL did not create the test database: its tests will skip"; return 0
  fi
  local connection="Provider=PostgreSQL;Host=127.0.0.1;Port=$port;Initial Catalog=tavtest;User ID=tav;Password=$password"
  if [ "$name" = pg ]; then
    export TAV_PG_CONNECTION="$connection"
  else
    export TAV_PG_DISPOSABLE_CONNECTION="$connection"
    local as_pg=""; [ "$(id -u)" -eq 0 ] && as_pg="runuser -u postgres --"
    export TAV_PG_DISPOSABLE_STOP="$as_pg $tav_pg_bin/pg_ctl -D $dir/data -m fast -w stop"
    export TAV_PG_DISPOSABLE_START="$as_pg $tav_pg_bin/pg_ctl -D $dir/data -l $dir/server.log -w -t 60 -o '-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off' start"
    tav_pg_export_controls TAV_PG_DISPOSABLE "$dir"
  fi
  echo "PostgreSQL ($name) started on 127.0.0.1:$port"
}

# tav_pg_export_controls PREFIX DIR: for the server of DIR, PREFIX_PID_FILE (the file whose first
# line is the server's process id, to freeze it with SIGSTOP); PREFIX_KILL (kills the server and
# every process of it at once, as a crash or the machine's power would, and returns once they are
# gone; PREFIX_START starts it again, recovering as after a crash); PREFIX_FREEZE and PREFIX_THAW
# (stop every process of the server and let them run again: a machine gone from the network, whose
# connections neither answer nor end).
tav_pg_export_controls() {
  local prefix=$1 dir=$2
  local pid="p=\$(head -n 1 $dir/data/postmaster.pid)" all="\$p \$(ps -o pid= --ppid \$p)"
  export "${prefix}_PID_FILE=$dir/data/postmaster.pid"
  export "${prefix}_KILL=$pid && kill -KILL $all && for i in \$(seq 100); do kill -0 \$p 2>/dev/null || break; sleep 0.05; done"
  # The server's own process first, so that it starts no other meanwhile; one of its processes may
  # have ended since it was listed.
  local children="\$(ps -o pid= --ppid \$p)"
  export "${prefix}_FREEZE=$pid && kill -STOP \$p && { kill -STOP $children 2>/dev/null; true; }"
  export "${prefix}_THAW=$pid && kill -CONT \$p && { kill -CONT $children 2>/dev/null; true; }"
}

# start_postgres_standby [PRIMARY [NAME [UPSTREAM_PORT]]]: a streaming standby (hot, read-only) of
# the server PRIMARY that start_postgres started (pg-disposable by default), in NAME
# (pg-standby): copied with pg_basebackup -R, which writes the primary_conninfo it replicates
# through, and started on a port of its own. UPSTREAM_PORT is where the standby reaches the
# primary (a delaying proxy in front of it, say); the primary's own port by default. Exports
# TAV_PG_STANDBY_CONNECTION (the same database and user), _STOP, _START, _KILL, _FREEZE, _THAW and
# _PID_FILE.
start_postgres_standby() {
  local primary=${1:-pg-disposable} name=${2:-pg-standby}
  local primary_dir="$tav_services_dir/$primary" dir="$tav_services_dir/$name"
  [ -n "$tav_pg_bin" ] && [ -f "$primary_dir/port" ] || { echo "no primary server $primary: no standby"; return 0; }
  local primary_port upstream port password connection
  primary_port=$(cat "$primary_dir/port")
  upstream=${3:-$primary_port}
  port=$(tav_free_port)
  case "$primary" in pg) connection=$TAV_PG_CONNECTION ;; *) connection=$TAV_PG_DISPOSABLE_CONNECTION ;; esac
  password=$(sed -n 's/.*;Password=\([^;]*\).*/\1/p' <<<";$connection")
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
  # The password reaches pg_basebackup in its environment, never on a command line; -R keeps it in
  # the standby's postgresql.auto.conf, which only the server's user can read.
  if ! tav_as_pg env PGPASSWORD="$password" "$tav_pg_bin/pg_basebackup" -h 127.0.0.1 -p "$upstream" -U tav \
        -D "$dir/data" -R -X stream -c fast >"$dir/basebackup.log" 2>&1; then
    echo "pg_basebackup failed: no standby"; cat "$dir/basebackup.log"; return 0
  fi
  local options="-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c hot_standby=on"
  if ! tav_as_pg "$tav_pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$options" start >/dev/null; then
    echo "the standby did not start"; cat "$dir/server.log"; return 0
  fi
  echo "$port" > "$dir/port"
  local as_pg=""; [ "$(id -u)" -eq 0 ] && as_pg="runuser -u postgres --"
  export TAV_PG_STANDBY_CONNECTION="${connection/Port=$primary_port/Port=$port}"
  export TAV_PG_STANDBY_STOP="$as_pg $tav_pg_bin/pg_ctl -D $dir/data -m fast -w stop"
  export TAV_PG_STANDBY_START="$as_pg $tav_pg_bin/pg_ctl -D $dir/data -l $dir/server.log -w -t 60 -o '$options' start"
  tav_pg_export_controls TAV_PG_STANDBY "$dir"
  echo "PostgreSQL standby ($name) of $primary started on 127.0.0.1:$port"
}

stop_postgres() {
  [ -n "$tav_pg_bin" ] || return 0
  local data
  for data in "$tav_services_dir"/*/data; do
    [ -d "$data" ] && tav_as_pg "$tav_pg_bin/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
  done
}

# start_xvfb [COUNT]: COUNT X servers (1 by default). TAV_E2E_DISPLAY names the first; with COUNT
# given, TAV_E2E_DISPLAYS_FILE lists them all for ctest, so that as many end-to-end tests run at
# once, each on a display of its own.
start_xvfb() {
  local count=${1:-1} n started=() ids=()
  if ! command -v Xvfb >/dev/null; then echo "Xvfb is not installed: end-to-end runs will skip"; return 0; fi
  for n in $(seq 57 120); do
    [ ${#started[@]} -lt "$count" ] || break
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    # -noreset: without it the server forgets its keyboard state whenever its last client leaves.
    Xvfb ":$n" -noreset -nolisten tcp -screen 0 1280x1024x24 >"$tav_services_dir/xvfb-$n.log" 2>&1 &
    local pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] || ! kill -0 "$pid" 2>/dev/null && break
      sleep 0.1
    done
    # The display is ours only if our server holds its lock: another run that took the same
    # number a moment earlier has the socket, and our server has ended.
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$pid" 2>/dev/null && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
      tav_xvfb_pids+=("$pid"); started+=(":$n"); ids+=("{\"id\": \"x$n\", \"slots\": 1}")
    else
      kill "$pid" 2>/dev/null || true
    fi
  done
  if [ ${#started[@]} -eq 0 ]; then echo "Xvfb did not start: end-to-end runs will skip"; return 0; fi
  export TAV_E2E_DISPLAY=${started[0]}
  echo "Xvfb started on ${started[*]}"
  [ -n "${1:-}" ] || return 0
  export TAV_E2E_DISPLAYS_FILE="$tav_services_dir/displays.json"
  local IFS=,
  echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [${ids[*]}]}]}" \
    >"$TAV_E2E_DISPLAYS_FILE"
}

stop_xvfb() {
  local pid
  for pid in "${tav_xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  tav_xvfb_pids=()
}

stop_services() {
  stop_xvfb
  stop_postgres
  [ -n "$tav_services_dir" ] && rm -rf "$tav_services_dir"
}
