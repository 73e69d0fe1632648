#!/usr/bin/env python3
"""Lists the largest C++ files of the tree and the longest function bodies (in lines, brace to
brace).  scripts/largest.py [N]   (default 15 of each)"""
import re, subprocess, sys
files = [f for f in subprocess.check_output(['git', 'ls-files', '*.cpp', '*.h'], text=True).split()]
def strip(src):
    # blank out comments, strings and chars, keep newlines
    out=[];i=0;n=len(src)
    while i<n:
        c=src[i]
        if src.startswith('//',i):
            j=src.find('\n',i); j=n if j<0 else j; out.append(' '*(j-i)); i=j
        elif src.startswith('/*',i):
            j=src.find('*/',i); j=n if j<0 else j+2; out.append(re.sub(r'[^\n]',' ',src[i:j])); i=j
        elif src.startswith('R"',i) and (i==0 or not (src[i-1].isalnum() or src[i-1]=='_')):
            m=re.match(r'R"([^(]*)\(',src[i:]); d=m.group(1); j=src.find(')'+d+'"',i); j=n if j<0 else j+len(d)+2
            out.append(re.sub(r'[^\n]',' ',src[i:j])); i=j
        elif c in '"\'':
            j=i+1
            while j<n and src[j]!=c:
                j+=2 if src[j]=='\\' else 1
            out.append(c+' '*(j-i-1)+c); i=j+1
        else:
            out.append(c); i+=1
    return ''.join(out)
funcs=[]
sizes=[]
for f in files:
    src=open(f,encoding='utf-8',errors='replace').read()
    sizes.append((src.count('\n'),f))
    if not f.endswith('.cpp'): continue
    s=strip(src)
    depth=0; stack=[]; last=0
    for i,c in enumerate(s):
        if c=='{':
            head=re.sub(r'(?m)^\s*[A-Z_][A-Z0-9_]*\(.*\)\s*$','',s[last:i])
            kind='other'
            if depth==0 or all(k=='ns' for k in stack):
                if re.search(r'\bnamespace\b',head) or re.search(r'extern\s*$',head.strip()+' ') and 'extern "' in src[last:i]:
                    kind='ns'
                elif '(' in head and not re.search(r'\b(class|struct|enum|union)\b',head.split('(')[0]) and not re.search(r'=\s*$',head.strip()):
                    name=re.sub(r'\s+',' ',head.strip().split('(')[0]).split(' ')[-1]
                    kind=('fn',name,s.count('\n',0,i)+1)
            stack.append(kind); depth+=1; last=i+1
        elif c=='}':
            k=stack.pop() if stack else 'other'; depth-=1; last=i+1
            if isinstance(k,tuple):
                end=s.count('\n',0,i)+1
                funcs.append((end-k[2]+1,f'{f}:{k[2]} {k[1]}'))
        elif c==';':
            last=i+1
n=int(sys.argv[1]) if len(sys.argv)>1 else 15
print('Largest files (lines):')
for l,f in sorted(sizes,reverse=True)[:n]: print(f'{l:6} {f}')
print('Largest functions (lines, from signature brace to closing brace):')
for l,f in sorted(funcs,reverse=True)[:n]: print(f'{l:6} {f}')
