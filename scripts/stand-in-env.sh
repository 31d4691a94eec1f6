# Sourced: lets the flow find the stand-in tools of installation/stand-in where the real ones are
# absent. NIOSSDK is set only when it is not; the stand-ins go last on the search path.
kestrova_stand_in="$(cd "$(dirname "${BASH_SOURCE[0]}")/../installation/stand-in" && pwd)"
export NIOSSDK="${NIOSSDK:-$kestrova_stand_in/nios_sdk}"
for kestrova_tool_dir in "$kestrova_stand_in/bin" "$kestrova_stand_in/nios_sdk/bin"; do
  case ":$PATH:" in
    *":$kestrova_tool_dir:"*) ;;
    *) PATH="$PATH:$kestrova_tool_dir" ;;
  esac
done
export PATH
unset kestrova_stand_in kestrova_tool_dir
