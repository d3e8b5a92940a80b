# shellcheck shell=bash

# TLS: the network's local certificate authority and one certificate per server address (made
# once into tls/ of the run folder). The servers, their pools' links, the mail sink, the address
# page and the e-invoice stand-in all answer with or check against these.
#
# Servers take TLS sessions only, from the loopback network.

# The local certificate authority and a certificate for each server's address (made once).
make_certificates() {
    local tls=$RUN/tls i
    [[ -L $tls ]] && die "$tls is a link: refusing it"
    mkdir -p "$tls"
    if [[ ! -f $tls/ca.crt ]]; then
        step "making the network's certificate authority ..."
        (umask 077; openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=korvo local network CA" \
            -keyout "$tls/ca.key" -out "$tls/ca.crt" >/dev/null 2>&1) || die "making the certificate authority failed"
    fi
    for i in "${!NAMES[@]}"; do
        [[ -f $tls/${NAMES[$i]}.crt ]] && continue
        step "making the certificate of ${NAMES[$i]} ..."
        (umask 077
         openssl req -newkey rsa:2048 -nodes -subj "/CN=${ADDRS[$i]}" \
             -keyout "$tls/${NAMES[$i]}.key" -out "$tls/${NAMES[$i]}.csr" >/dev/null 2>&1 &&
         printf 'subjectAltName=IP:%s,DNS:%s\n' "${ADDRS[$i]}" "${DOMAINS[$i]}" > "$tls/${NAMES[$i]}.ext" &&
         openssl x509 -req -in "$tls/${NAMES[$i]}.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" \
             -CAcreateserial -days 3650 -extfile "$tls/${NAMES[$i]}.ext" \
             -out "$tls/${NAMES[$i]}.crt" >/dev/null 2>&1) || die "making the certificate of ${NAMES[$i]} failed"
    done
    chmod 755 "$tls"
    chmod 644 "$tls/ca.crt"
}
