# The words that start the build's programs in a shell test: none for a
# native build; for a build for another machine (arm64), the emulator that
# runs its programs here, which ctest hands over in BLOCKWELL_EMULATOR. Every
# child a test starts gets it, so that no binfmt_misc handler is needed.
# Source it, then:
#   "${EMULATOR[@]}" "$BUILD_DIR/blockwell" ...   a program of the build
#   EMULATOR_WORDS                                 the same words quoted, for a
#                                                  command line in a string
#   emulator_put_before PROGRAM                    an installed program the
#                                                  launcher execs, run under it
#   EMULATOR_PATIENCE                              how many times longer to
#                                                  wait for what it shows
read -r -a EMULATOR <<<"${BLOCKWELL_EMULATOR:-}"
EMULATOR_WORDS=""
EMULATOR_PATIENCE=1
if [ ${#EMULATOR[@]} -gt 0 ]; then
  EMULATOR_WORDS="$(printf '%q ' "${EMULATOR[@]}")"
  # The renderer's path draws on llvmpipe, which qemu translates in turn:
  # a busy picture (the title's sweep) comes many times slower.
  EMULATOR_PATIENCE=6
fi

# The launcher execs the game by its path, as on the machine it is built
# for: there the program is put behind a script that hands it to the
# emulator.
emulator_put_before() {
  [ ${#EMULATOR[@]} -gt 0 ] || return 0
  mv "$1" "$1.emulated"
  printf '#!/bin/sh\nexec %s%q "$@"\n' "$EMULATOR_WORDS" "$1.emulated" >"$1"
  chmod 0755 "$1"
}
