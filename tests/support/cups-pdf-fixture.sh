#!/usr/bin/env bash
# Makes a cups-pdf queue named PDF ready for a printing test and prints the folder its PDFs land in.
# Starts the CUPS scheduler when it is not running. PDF becomes the system default only when there
# is no default yet, so a developer's real printer stays theirs.
# Exit 0: ready (stdout: the output folder, then "default" or "named"). Exit 77: CUPS cannot run on
# this machine (stderr says why). Any other exit: a real failure.
set -uo pipefail

cannot() { echo "$*" >&2; exit 77; }

command -v lpstat >/dev/null || cannot "CUPS client tools are not installed (scripts/setup installs them)"
[ -x /usr/sbin/cupsd ] || cannot "cupsd is not installed (scripts/setup installs it)"
[ -e /usr/lib/cups/backend/cups-pdf ] || cannot "the cups-pdf backend is not installed"

# The test points HOME at a temporary folder; the tools must reach the system's scheduler.
unset CUPS_SERVER

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    [ "$(id -u)" -eq 0 ] || cannot "the CUPS scheduler is not running and only root can start it"
    /usr/sbin/cupsd || cannot "cupsd did not start"
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.1
    done
    lpstat -r 2>/dev/null | grep -q "is running" || cannot "cupsd started but does not answer"
fi

if ! lpstat -v PDF 2>/dev/null | grep -q "cups-pdf:/"; then
    lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
        { echo "lpadmin could not add the PDF queue" >&2; exit 1; }
fi
cupsenable PDF 2>/dev/null
cupsaccept PDF 2>/dev/null

use="named"
default=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
if [ -z "$default" ]; then
    lpadmin -d PDF 2>/dev/null && lpoptions -d PDF >/dev/null 2>&1 && use="default"
elif [ "$default" = "PDF" ]; then
    use="default"
fi

# cups-pdf writes into Out of its configuration, with ${HOME} the job owner's home directory.
out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
[ -n "$out" ] || out='${HOME}/PDF'
home=$(getent passwd "$(id -un)" | cut -d: -f6)
echo "${out//\$\{HOME\}/$home}"
echo "$use"
