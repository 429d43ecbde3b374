#!/usr/bin/env bash
# Writes the manual page of telk-cli from the program's own help texts, so that the page
# always says what --help says:   bash scripts/make-manpage.sh PATH/telk-cli VERSION > telk-cli.1
set -euo pipefail
cli=$1
version=$2

# Help text as a groff block kept as it is printed.
block() {
  echo ".nf"
  sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/" -e 's/-/\\-/g'
  echo ".fi"
}

echo ".TH TELK-CLI 1 \"\" \"TELK $version\" \"TELK\""
echo ".SH NAME"
echo "telk-cli \\- обработка файлов RELAP5 из командной строки (входные файлы, файлы результатов расчёта, схемы)"
echo ".SH SYNOPSIS"
echo ".B telk-cli"
echo ".I КОМАНДА"
echo "[\\fIАРГУМЕНТЫ\\fR]"
echo ".SH DESCRIPTION"
"$cli" --help 2>&1 | block
echo ".SH COMMANDS"
for command in $("$cli" --help 2>&1 | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p'); do
  echo ".SS $command"
  "$cli" "$command" --help 2>&1 | block
done
echo ".SH EXIT STATUS"
echo "0 \\- готово; 1 \\- ошибка чтения или записи (сообщение в стандартном потоке ошибок);"
echo "2 \\- неверные параметры."
echo ".SH SEE ALSO"
echo ".BR telk (1)"
