#!/usr/bin/env bash
# Installs what report_bench's reference needs: ReportLab for Python 3 (Debian package).
set -euo pipefail
if ! /usr/bin/python3 -c 'import reportlab' 2>/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq python3-reportlab
fi
