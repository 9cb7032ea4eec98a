# Decides MARLQUIN_WITH_32: whether marlquin32 is built. A compiler without the
# 32-bit headers and libraries would otherwise fail deep inside the first
# 32-bit compile, so the toolchain is tried on a small threaded program first.
include(CheckCXXSourceCompiles)

set(MARLQUIN_WITH_32 OFF)
if(NOT MARLQUIN_BUILD32 STREQUAL "OFF")
  set(MARLQUIN_PROBE_OPTIONS ${MARLQUIN_FLAGS_32} ${MARLQUIN_SANITIZER_FLAGS} -pthread)
  list(JOIN MARLQUIN_PROBE_OPTIONS " " CMAKE_REQUIRED_FLAGS)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${MARLQUIN_PROBE_OPTIONS})
  set(CMAKE_REQUIRED_QUIET ON)
  # Probed on every configure, so that installing the toolchain later is noticed.
  unset(MARLQUIN_COMPILER_BUILDS_32 CACHE)
  check_cxx_source_compiles([[
    #include <cstdint>
    #include <string>
    #include <thread>
    static_assert(sizeof(void*) == 4, "not a 32-bit target");
    int main() {
        std::thread worker([] {});
        worker.join();
        return static_cast<int>(std::string("32").size()) - 2;
    }
  ]] MARLQUIN_COMPILER_BUILDS_32)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_QUIET)

  string(CONCAT MARLQUIN_NO_32_REASON
    "${CMAKE_CXX_COMPILER} cannot build and link 32-bit x86 programs; Debian's package g++-multilib "
    "provides what it needs (apt-get install g++-multilib)")
  if(MARLQUIN_COMPILER_BUILDS_32)
    set(MARLQUIN_WITH_32 ON)
  elseif(MARLQUIN_BUILD32 STREQUAL "AUTO")
    message(WARNING "marlquin32 is skipped: ${MARLQUIN_NO_32_REASON}.")
  else()
    message(FATAL_ERROR "MARLQUIN_BUILD32=${MARLQUIN_BUILD32} asks for marlquin32, but ${MARLQUIN_NO_32_REASON}.")
  endif()
endif()
