# Sourced by the set-up scripts: how this user may install for the whole machine.
# Prints "root", "sudo" (may ask for the password) or nothing when the user may not.
admin_mode() {
  if [ "$(id -u)" -eq 0 ]; then
    echo root
  elif command -v sudo >/dev/null \
    && { sudo -n true 2>/dev/null || id -nG | tr ' ' '\n' | grep -qx -e sudo -e admin -e wheel; }; then
    echo sudo
  fi
}
